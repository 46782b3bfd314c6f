// Faults from outside the program, with real parts: another process holding the database,
// the connection lost in the middle of a confirmation, two people confirming the same month at
// once, a full disk during an export.
#include "db/Connection.h"
#include "db/ConnectionString.h"
#include "filing/Confirmation.h"
#include "pages/StatisticsRun.h"
#include "support/CaseName.h"
#include "support/DemoCopy.h"
#include "support/FileBytes.h"
#include "support/FileQuery.h"
#include "support/RunCli.h"
#include "support/TestPaths.h"
#include "support/Workbook.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <optional>
#include <gtest/gtest.h>

namespace {

const QString kPeriod = QStringLiteral("202410");

class Faults : public ::testing::Test {
protected:
    static DemoOptions demoMonth()
    {
        DemoOptions options;
        options.receipts = 1500;
        options.seed = 5;
        options.endMonth = kPeriod;
        return options;
    }

    std::unique_ptr<Database> open()
    {
        ConnectOutcome outcome = openConnection(QStringLiteral("Provider=SQLite;Data Source='%1'").arg(m_db), QString());
        EXPECT_TRUE(outcome.ok());
        return std::move(outcome.db);
    }

    // As open(), but a statement gives up on another program's lock after 200 ms, not 10 s.
    std::unique_ptr<Database> openWaitingBriefly()
    {
        TargetResult mapped = mapConnectionString(QStringLiteral("Provider=SQLite;Data Source='%1'").arg(m_db), QString());
        EXPECT_TRUE(mapped.target.has_value()) << mapped.error.toStdString();
        mapped.target->sqliteBusyTimeoutMs = 200;
        return Database::open(*mapped.target);
    }

    Criteria criteria()
    {
        Criteria c;
        c.year = kPeriod.left(4);
        c.month = kPeriod.mid(4);
        c.deptCode = demo::hotDept;
        auto db = open();
        Rows rows = db->select(SqlText(QStringLiteral("Select 票据类型名称 From 票据类型报税")));
        c.typeNames.clear();
        while (rows.next())
            c.typeNames << rows.text(QStringLiteral("票据类型名称"));
        return c;
    }

    int stampedCount(const QString& where = QStringLiteral("1=1"))
    {
        return countInFile(m_db, QStringLiteral("SELECT count(*) FROM 票据 WHERE 报税年月 = '%1' AND %2").arg(kPeriod, where));
    }

    std::optional<DemoCopy> m_copy{demoMonth()};
    QString m_db = m_copy->path();
};

// Another program holding an exclusive lock on the file, as sqlite3 does inside a transaction.
class LockingProcess {
public:
    explicit LockingProcess(const QString& file)
    {
        m_process.start(QStringLiteral("sqlite3"), {file});
        m_process.waitForStarted();
        m_process.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
        m_process.waitForReadyRead(10000);
    }
    ~LockingProcess()
    {
        m_process.write("ROLLBACK;\n.quit\n");
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }
    bool holdsLock() { return m_process.state() == QProcess::Running && m_process.readAll().contains("locked"); }

private:
    QProcess m_process;
};

// Runs statements on the file through a connection of the test's own.
void executeOn(const QString& path, const QStringList& statements)
{
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
        file.setDatabaseName(path);
        ASSERT_TRUE(file.open());
        for (const QString& statement : statements) {
            QSqlQuery query(file);
            ASSERT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
}

} // namespace

TEST_F(Faults, ALockedFileGivesAClearErrorAndStampsNothing)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        GTEST_SKIP() << "sqlite3 is not installed";
    auto db = openWaitingBriefly();
    const Criteria month = criteria();
    StatisticsRun run;
    run.run(*db, month);
    ASSERT_TRUE(run.hasListedRows());
    const QList<qint64> ids = listedReceiptIds(run.lists());

    {
        LockingProcess other(m_db);
        ASSERT_TRUE(other.holdsLock());
        try {
            confirmFiling(*db, ids, {QStringLiteral("10002 李强"), kPeriod, QDateTime::currentDateTime()});
            FAIL() << "the confirmation must not pass a lock";
        } catch (const DbError& error) {
            EXPECT_TRUE(error.text().contains(QStringLiteral("locked"), Qt::CaseInsensitive)) << error.text().toStdString();
        }
        EXPECT_THROW(run.run(*db, month), DbError);
        EXPECT_FALSE(run.hasListedRows()) << "nothing half-run can be confirmed";
    }
    EXPECT_EQ(stampedCount(QStringLiteral("报税人 = '10002 李强'")), 0);
    run.run(*db, month);
    EXPECT_TRUE(run.hasListedRows()) << "the same connection works again once the lock is gone";
}

// The confirming program dies with its transaction open, as a dropped connection leaves it, after
// its first chunk of stamps went through: the database must come back with nothing stamped, and
// the month can then be confirmed in full.
TEST_F(Faults, AConnectionLostHalfWayThroughAConfirmationStampsNothing)
{
    DemoOptions options = demoMonth();
    options.receipts = 3500;
    options.hot = 3000;
    m_copy.emplace(options);
    m_db = m_copy->path();
    const int listed = [&] {
        auto db = open();
        StatisticsRun run;
        run.run(*db, criteria());
        return int(listedReceiptIds(run.lists()).size());
    }();
    ASSERT_GT(listed, kConfirmChunk) << "the confirmation must take more than one statement";

    // Past the first chunk every stamp costs a tenth of a second, so that the program is cut
    // off between its statements.
    executeOn(m_db, {QStringLiteral("CREATE TABLE stamps_seen (n INTEGER)"),
                     QStringLiteral("CREATE TRIGGER count_stamps AFTER UPDATE OF 报税日期 ON 票据 BEGIN "
                                    "INSERT INTO stamps_seen VALUES (1); END"),
                     QStringLiteral("CREATE TRIGGER slow_stamps AFTER INSERT ON stamps_seen "
                                    "WHEN (SELECT count(*) FROM stamps_seen) > %1 BEGIN "
                                    "SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                    "FROM c WHERE x < 300000) SELECT x FROM c); END").arg(kConfirmChunk)});

    QProcess confirming;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUORANT_PASSWORD"), demo::singlePositionPassword);
    confirming.setProcessEnvironment(environment);
    const QStringList arguments{QStringLiteral("--sqlite"), m_db, QStringLiteral("confirm"), QStringLiteral("--dept"),
                                demo::hotDept, QStringLiteral("--period"), kPeriod, QStringLiteral("--user"),
                                demo::singlePositionEmployee, QStringLiteral("--yes")};
    confirming.start(builtCliPath(), arguments);
    ASSERT_TRUE(confirming.waitForStarted());
    const QString journal = m_db + QStringLiteral("-journal");
    for (int waited = 0; waited < 60000 && !QFile::exists(journal) && confirming.state() == QProcess::Running; waited += 5)
        QThread::msleep(5);
    ASSERT_TRUE(QFile::exists(journal)) << "the confirmation ended before it could be cut off";
    QThread::msleep(1500);
    ASSERT_EQ(confirming.state(), QProcess::Running);
    ::kill(pid_t(confirming.processId()), SIGKILL);
    confirming.waitForFinished();

    EXPECT_TRUE(QFile::exists(journal)) << "the cut-off transaction leaves its journal behind";
    {
        // The next connection to read the file rolls the lost transaction back.
        auto db = open();
        Rows stamped = db->select(SqlText(QStringLiteral("Select count(*) From 票据 Where 报税年月 = ")).text(kPeriod));
        ASSERT_TRUE(stamped.next());
        EXPECT_EQ(stamped.value(0).toInt(), 0) << "nothing of the lost transaction survives";
    }
    EXPECT_EQ(stampedCount(), 0);

    executeOn(m_db, {QStringLiteral("DROP TRIGGER slow_stamps")});
    const CliResult again = runCli(arguments, {}, {QStringLiteral("QUORANT_PASSWORD=") + demo::singlePositionPassword});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("本次报税 %1 张，已被他人报税 0 张。").arg(listed))) << again.out.toStdString();
    EXPECT_EQ(stampedCount(), listed);
}

TEST_F(Faults, TwoPeopleConfirmingAtOnceStampEachReceiptOnce)
{
    auto start = [&](const QString& user, const QString& password) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUORANT_PASSWORD"), password);
        process->setProcessEnvironment(environment);
        process->start(builtCliPath(),
                       {QStringLiteral("--sqlite"), m_db, QStringLiteral("confirm"), QStringLiteral("--dept"), demo::hotDept,
                        QStringLiteral("--period"), kPeriod, QStringLiteral("--user"), user, QStringLiteral("--yes")});
        return process;
    };
    auto first = start(demo::multiPositionEmployee, demo::multiPositionPassword);
    auto second = start(demo::singlePositionEmployee, demo::singlePositionPassword);
    ASSERT_TRUE(first->waitForFinished(300000));
    ASSERT_TRUE(second->waitForFinished(300000));

    const QRegularExpression counts(QStringLiteral("本次报税 (\\d+) 张，已被他人报税 (\\d+) 张。"));
    int reported = 0;
    for (QProcess* process : {first.get(), second.get()}) {
        const QString out = QString::fromUtf8(process->readAllStandardOutput());
        EXPECT_EQ(process->exitCode(), 0) << out.toStdString() << process->readAllStandardError().toStdString();
        const auto match = counts.match(out);
        if (match.hasMatch())
            reported += match.captured(1).toInt();
        else
            EXPECT_TRUE(out.contains(QStringLiteral("没有待报税的票据"))) << out.toStdString();
    }
    const int byFirst = stampedCount(QStringLiteral("报税人 LIKE '%1 %'").arg(demo::multiPositionEmployee));
    const int bySecond = stampedCount(QStringLiteral("报税人 LIKE '%1 %'").arg(demo::singlePositionEmployee));
    EXPECT_GT(byFirst + bySecond, 0);
    EXPECT_EQ(reported, byFirst + bySecond) << "each receipt stamped once, and the counts tell the truth";
}

TEST_F(Faults, AFullDiskDuringAnExportLeavesNoFile)
{
    QTemporaryDir mountPoint;
    const int mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                                     QStringLiteral("-o"), QStringLiteral("size=4k"),
                                                                     QStringLiteral("tmpfs"), mountPoint.path()});
    if (mounted != 0)
        GTEST_SKIP() << "no small file system can be mounted here";
    const QString out = mountPoint.filePath(QStringLiteral("报表.xlsx"));
    const CliResult result = runCli({QStringLiteral("--sqlite"), m_db, QStringLiteral("export"), QStringLiteral("--dept"),
                                     demo::hotDept, QStringLiteral("--period"), kPeriod, QStringLiteral("--category"),
                                     QStringLiteral("uninvoiced"), QStringLiteral("--out"), out});
    const QStringList left = QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden);
    QProcess::execute(QStringLiteral("umount"), {mountPoint.path()});
    EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("导出失败"))) << result.err.toStdString();
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

namespace {

// A month of the hot department big enough for its workbook to take a while and some space.
DemoOptions busyMonth(qint64 hot)
{
    DemoOptions options;
    options.receipts = 1500;
    options.seed = 5;
    options.endMonth = kPeriod;
    options.hot = hot;
    return options;
}

QStringList exportArguments(const QString& db, const QString& out)
{
    return {QStringLiteral("--sqlite"), db, QStringLiteral("export"), QStringLiteral("--dept"), demo::hotDept,
            QStringLiteral("--period"), kPeriod, QStringLiteral("--category"), QStringLiteral("uninvoiced"),
            QStringLiteral("--out"), out};
}

// A small tmpfs, when this user may mount one (root); empty otherwise.
class SmallDisk {
public:
    explicit SmallDisk(const QString& size)
    {
        m_mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                              QStringLiteral("size=") + size, QStringLiteral("tmpfs"), m_dir.path()})
                    == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_dir.path()});
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

struct FullSpaceCase {
    const char* name;
    bool smallDisk;       // the target is on a small tmpfs (root only); else a plain folder
    const char* shell;    // run through sh with these limits first
};

const FullSpaceCase kFullSpaceCases[] = {
    {"a full disk at the target", true, ""},
    {"a file-size limit", false, "ulimit -f 48; trap '' XFSZ; "},
    // The signal a write past the limit raises ends a program that does not ignore it.
    {"a file-size limit that the shell leaves to the program", false, "ulimit -f 48; "},
};

class FullSpace : public Faults, public ::testing::WithParamInterface<FullSpaceCase> {};

} // namespace

// Space runs out while the workbook is written: where the target goes (a small tmpfs, root
// only), or for every file the program writes (a file-size limit, for any user). The export
// fails with its reason, and the workbook already at the target stays as it was.
TEST_P(FullSpace, AWorkbookThatCannotBeWrittenWholeNeverReplacesAnEarlierOne)
{
    const FullSpaceCase& c = GetParam();
    std::optional<SmallDisk> disk;
    if (c.smallDisk) {
        disk.emplace(QStringLiteral("48k"));
        if (!disk->mounted())
            GTEST_SKIP() << "no tmpfs could be mounted here";
    }
    QTemporaryDir plain;
    const QString folder = disk ? disk->path() : plain.path();
    DemoCopy busy(busyMonth(3000));
    const QByteArray earlier = "an earlier workbook";
    const QString out = QDir(folder).filePath(QStringLiteral("报表.xlsx"));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(earlier);
    file.close();

    QProcess cli;
    QStringList quoted;
    for (const QString& argument : exportArguments(busy.path(), out))
        quoted << QLatin1Char('\'') + argument + QLatin1Char('\'');
    cli.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(c.shell) + QStringLiteral("exec ")
                                                                    + builtCliPath() + QLatin1Char(' ')
                                                                    + quoted.join(QLatin1Char(' '))});
    ASSERT_TRUE(cli.waitForFinished(120000));
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    EXPECT_EQ(cli.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.startsWith(QStringLiteral("导出失败："))) << err.toStdString();
    EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << "one line, none of the library's own: " << err.toStdString();
    EXPECT_EQ(fileBytes(out), earlier);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("报表.xlsx")});
}

INSTANTIATE_TEST_SUITE_P(Cases, FullSpace, ::testing::ValuesIn(kFullSpaceCases), CaseNamed());

// The folder for temporary files is full, the target's is not: the workbook comes out whole,
// because the writer keeps its temporary data beside the target.
TEST_F(Faults, AFullTemporaryFolderElsewhereDoesNotMatter)
{
    SmallDisk disk(QStringLiteral("16k"));
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    DemoCopy busy(busyMonth(3000));
    QTemporaryDir target;
    const QString out = target.filePath(QStringLiteral("报表.xlsx"));
    const CliResult result = runCli(exportArguments(busy.path(), out), {}, {QStringLiteral("TMPDIR=") + disk.path()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const ReadBackWorkbook book = readWorkbook(out);
    ASSERT_EQ(book.sheets.size(), 1);
    EXPECT_GT(book.sheets[0].maxRow, 3000);
}

namespace {

struct InterruptCase {
    const char* name;
    int signal;
};

const InterruptCase kInterruptCases[] = {
    {"ctrl_c", SIGINT},
    {"terminate", SIGTERM},
    {"hang_up", SIGHUP},
};

class InterruptedExport : public Faults, public ::testing::WithParamInterface<InterruptCase> {};

} // namespace

// Ctrl-C, a terminal closed, a service stopped: the export ends at once and leaves nothing in
// the target folder but what was there (Ctrl-C cancels the work: "已取消", exit 1).
TEST_P(InterruptedExport, LeavesNoTemporaryFile)
{
    const int signal = GetParam().signal;
    DemoCopy busy(busyMonth(20000));
    QTemporaryDir target;
    QProcess cli;
    cli.start(builtCliPath(), exportArguments(busy.path(), target.filePath(QStringLiteral("报表.xlsx"))));
    ASSERT_TRUE(cli.waitForStarted());
    QDir folder(target.path());
    for (int waited = 0; waited < 60000 && folder.entryList(QDir::Files | QDir::Hidden).isEmpty()
                         && cli.state() == QProcess::Running;
         ++waited)
        QThread::msleep(1);
    // The workbook's temporary file, and at times the writer's own scratch file beside it.
    ASSERT_GE(folder.entryList(QDir::Files | QDir::Hidden).size(), 1) << "the temporary file while it writes";
    ::kill(pid_t(cli.processId()), signal);
    ASSERT_TRUE(cli.waitForFinished(30000));
    // The signal is taken by another thread than the work's; the work undoes itself and says so
    // before a SIGTERM or SIGHUP ends the program.
    EXPECT_TRUE(QString::fromUtf8(cli.readAllStandardError()).contains(QStringLiteral("已取消")));
    if (signal == SIGINT) {
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli.exitCode(), 1);
    } else {
        EXPECT_EQ(cli.exitStatus(), QProcess::CrashExit) << "ended by the signal, before the rename";
    }
    EXPECT_TRUE(folder.entryList(QDir::Files | QDir::Hidden).isEmpty()) << folder.entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptedExport, ::testing::ValuesIn(kInterruptCases), CaseNamed());

namespace {

class LateInterruptedExport : public Faults, public ::testing::WithParamInterface<InterruptCase> {};

// The temporary workbook gets its first bytes when the finished sheets are zipped into it: the
// last stage before it replaces the target.
bool zipping(const QDir& folder)
{
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral(".~qx*")}, QDir::Files | QDir::Hidden)) {
        if (file.size() > 0)
            return true;
    }
    return false;
}

} // namespace

// An interrupt while the workbook is zipped still comes before the replacement: it wins. The
// earlier workbook stays as it was and nothing else is left in the folder.
TEST_P(LateInterruptedExport, KeepsTheEarlierWorkbook)
{
    const int signal = GetParam().signal;
    DemoCopy busy(busyMonth(20000));
    QTemporaryDir target;
    const QString out = target.filePath(QStringLiteral("报表.xlsx"));
    const QByteArray earlier = "an earlier workbook";
    ASSERT_TRUE(writeFileBytes(out, earlier));
    QProcess cli;
    cli.start(builtCliPath(), exportArguments(busy.path(), out));
    ASSERT_TRUE(cli.waitForStarted());
    const QDir folder(target.path());
    while (!zipping(folder) && cli.state() == QProcess::Running)
        QThread::usleep(200);
    ASSERT_EQ(cli.state(), QProcess::Running) << "the export ended before its zip could be seen";
    ::kill(pid_t(cli.processId()), signal);
    ASSERT_TRUE(cli.waitForFinished(30000));
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    if (signal == SIGINT) {
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli.exitCode(), 1);
        EXPECT_TRUE(err.contains(QStringLiteral("已取消"))) << err.toStdString();
        EXPECT_TRUE(cli.readAllStandardOutput().isEmpty()) << "no path of a workbook that was not written";
    } else {
        EXPECT_EQ(cli.exitStatus(), QProcess::CrashExit);
    }
    EXPECT_EQ(fileBytes(out), earlier);
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("报表.xlsx")});
}

INSTANTIATE_TEST_SUITE_P(Cases, LateInterruptedExport, ::testing::ValuesIn(kInterruptCases), CaseNamed());

// Ctrl-C while stats prints a document too large for the pipe: the document comes out whole or
// not at all, then "已取消" and exit 1.
TEST_F(Faults, ACtrlCWhileStatsPrintsEndsWithAWholeDocumentOrNone)
{
    DemoCopy busy(busyMonth(20000));
    QProcess cli;
    cli.start(builtCliPath(), {QStringLiteral("--sqlite"), busy.path(), QStringLiteral("stats"),
                                                 QStringLiteral("--dept"), demo::hotDept, QStringLiteral("--period"), kPeriod});
    ASSERT_TRUE(cli.waitForStarted());
    // The first bytes are out; the rest waits for the pipe, which the test does not read yet.
    ASSERT_TRUE(cli.waitForReadyRead(120000));
    ASSERT_EQ(cli.state(), QProcess::Running);
    ::kill(pid_t(cli.processId()), SIGINT);
    ASSERT_TRUE(cli.waitForFinished(60000));
    const QByteArray out = cli.readAllStandardOutput();
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(cli.readAllStandardError()).contains(QStringLiteral("已取消")));
    if (!out.isEmpty()) {
        QJsonParseError error;
        QJsonDocument::fromJson(out, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << "a whole document, " << out.size() << " bytes";
    }
}

// Two settings saves at once: the second waits for the first instead of failing with
// "database is locked".
TEST_F(Faults, ConcurrentSettingsSavesWaitForEachOther)
{
    const CliResult devices = runCli({QStringLiteral("--sqlite"), m_db, QStringLiteral("pos-groups"), QStringLiteral("devices")});
    const QStringList serials = devices.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(serials.size(), 2) << devices.err.toStdString();
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const QStringList command = {QStringLiteral("--sqlite"), m_db, QStringLiteral("pos-groups")};
        const QStringList add = command + QStringList{QStringLiteral("add"), QStringLiteral("--group"), QStringLiteral("停车场")} + serials;
        QProcess first;
        QProcess second;
        first.start(builtCliPath(), add);
        second.start(builtCliPath(), add);
        ASSERT_TRUE(first.waitForFinished(60000));
        ASSERT_TRUE(second.waitForFinished(60000));
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
        const CliResult removed = runCli(command + QStringList{QStringLiteral("remove"), QStringLiteral("--group"), QStringLiteral("停车场")} + serials);
        EXPECT_TRUE(removed.out.contains(QStringLiteral("已移除 %1 台").arg(serials.size()))) << "each serial added once: "
                                                                                          << removed.out.toStdString();
    }
}
