#pragma once
// The demo database: a SQLite file with every table of the management schema and seeded,
// realistic data, for trying the program on a fresh machine, for tests and for benchmarks.
//
// The organisation part is the same for every seed and size:
//   employees (工号 / 帐号密码 / 姓名):
//     10001 / wf1001 / 王芳  one position: 收费员 of 210002 (main)
//     10002 / lq2002 / 李强  positions 会计 of 1001 (main), 财务主管 of 210002 (secondary),
//                            稽核 of 220001 (主要岗位 NULL), and an ended one (离岗日期 set);
//                            "10002 李强" is the filer of the filed months
//     10003 / zm3003 / 赵敏  left (离职日期 set), her assignment still open
//     10004 / cj4004 / 陈静  still employed, her only assignment ended
//     2xxxx / 123456        two staff per receipt-issuing department
//   departments (28, four levels; codes get longer with each level):
//     210002 "Brenmoor管理处": POS serials of lengths 1 to 12 and receipts without a device
//     220001 "Harrowgate管理处": the ordinary department that `hot` fills
//     210004: a name with CR LF; 1004, 210005 and 22000301 ended; 2101 and 220004 moved (one
//     ended parent link, one open); 220005 has only an ended parent link; 30 has no link at all
//   POS groups of 210002: 商务中心 {9, 10, SW880001}, 制证中心 {空, ZZ01},
//     停车场 {P1, P20, TC2011000123}, Ostrel广场 {OS01}; serial 77 is in no group
//   receipt types 01–06 (03 and 04 fixed-amount); user-defined formats ZD01, ZD02 (票据管理 1)
//     and ZD03 (0); 票据类型报税 holds 01–04 and ZD01, not 05, 06 (their receipts are never listed)
//   filed months: endMonth − 14 to endMonth − 12, for every department
// The receipts depend on the seed: 24 months ending with endMonth, spread over 16 departments
// (210002 the busiest); about 8% exchanged for an invoice within the month, 6% in a later
// month, 8% replaced in the same month or one of the next two; payers with CR LF now and then.
// `hot` receipts: of every ten, one exchanged for an invoice, one replaced within the month and
// one its replacement.
#include <QDate>
#include <QString>
#include <QStringList>

struct DemoOptions {
    qint64 receipts = 20000;
    quint64 seed = 1;
    QString endMonth;   // yyyymm; empty: the previous calendar month
    qint64 hot = 0;     // receipts added to demo::hotDept in endMonth
};

struct DemoSummary {
    QString firstMonth;         // yyyymm
    QString endMonth;           // yyyymm
    qint64 receipts = 0;        // rows of 票据, the hot ones included
    qint64 billingLines = 0;
    qint64 replacements = 0;    // receipts issued in replacement of another
    qint64 exchanged = 0;       // receipts with 内换日期
    qint64 filed = 0;           // receipts with 报税日期
    qint64 hotReceipts = 0;
    int departments = 0;
    int employees = 0;
    // T-SQL: why the engine's statistics could not be brought up to date (empty when they were).
    QString statisticsFailure;
};

// Creates the file; refuses to overwrite an existing one. Throws DbError.
DemoSummary createDemoDatabase(const QString& path, const DemoOptions& options);

class Database;
// Creates the tables with the same data in a T-SQL database that has none of them yet
// (textType "varchar" or "nvarchar"), then brings the engine's statistics up to date where the
// login may (sp_updatestats): without them a planner may take many minutes over the first run's
// replacement statements. Throws DbError.
DemoSummary createDemoTables(Database& server, const DemoOptions& options, const QString& textType);

// The first day of the month "yyyymm"; an invalid date when the text is no such month.
QDate parseYearMonth(const QString& yyyymm);

namespace demo {
inline constexpr int months = 24;
inline constexpr int filedFrom = 14;   // months before endMonth
inline constexpr int filedTo = 12;

inline const QString singlePositionEmployee = QStringLiteral("10001");
inline const QString singlePositionPassword = QStringLiteral("wf1001");
inline const QString multiPositionEmployee = QStringLiteral("10002");
inline const QString multiPositionPassword = QStringLiteral("lq2002");
inline const QString leftEmployee = QStringLiteral("10003");
inline const QString leftPassword = QStringLiteral("zm3003");
inline const QString endedAssignmentEmployee = QStringLiteral("10004");
inline const QString endedAssignmentPassword = QStringLiteral("cj4004");
inline const QString staffPassword = QStringLiteral("123456");
inline const QString filer = QStringLiteral("10002 李强");

inline const QString posDept = QStringLiteral("210002");
inline const QString posDeptName = QStringLiteral("Brenmoor管理处");
inline const QString hotDept = QStringLiteral("220001");
inline const QString hotDeptName = QStringLiteral("Harrowgate管理处");
inline const QString crlfDept = QStringLiteral("210004");
inline const QStringList posGroups = {QStringLiteral("商务中心"), QStringLiteral("制证中心"),
                                      QStringLiteral("停车场"), QStringLiteral("Ostrel广场")};
}
