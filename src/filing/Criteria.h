#pragma once
// The criteria of a statistics run and the window-independent rules that offer and default
// them: period lists, category captions, receipt-type and device filters, the chosen
// department, the POS group names. Filters are held as lists of names; their IN-list text is
// derived from the lists and the statements bind each name as a value.
#include "filing/CategoryRows.h"
#include "settings/PosGroups.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

struct Criteria {
    QString year;                // "1996" … "2079"
    QString month;               // "01" … "12"
    QString deptCode;            // ReportDeptCode, compared as given
    QString deptName;            // ReportDeptName
    QStringList typeNames;       // TicketTypeFilter: receipt-type names in list order
    QStringList deviceSerials;   // DeviceFilter: the group's POS serials (department 210002 only)
    QString posGroup;            // the group those serials came from; empty for other departments

    QString period() const { return year + month; }   // yyyymm
    bool operator==(const Criteria&) const = default;
};

// Whether criteria taken from the controls list what the run with `ran` listed: the same
// department, period and receipt types and, for the POS-group department, the same group (its
// devices are read when it runs). The department's name is only a caption.
bool listsTheSame(const Criteria& now, const Criteria& ran);

// The messages of the criteria checks, as the windows show them (title "系统提示").
namespace criteriaMessage {
inline const QString noTypeConfigured = QStringLiteral("请先设置报税票据类型!");
inline const QString noTypeChosen = QStringLiteral("请设置报税票据类型！");
inline const QString noDeptChosen = QStringLiteral("请选择部门!");
inline const QString noGroupChosen = QStringLiteral("请选择POS机分组名称！");
}

// --- period ---
struct ReportPeriod {
    QString year;
    QString month;
    QString text() const { return year + month; }
    bool operator==(const ReportPeriod&) const = default;
};
QStringList periodYears();    // "1996" … "2079"
QStringList periodMonths();   // "01" … "12"
// The calendar month before today.
ReportPeriod defaultPeriod(const QDate& today);
// "yyyymm" with a year of the list and a month 01–12; nothing otherwise.
std::optional<ReportPeriod> parsePeriod(const QString& text);

// --- category captions (the tabs' caption labels) ---
enum class PeriodPick { None, Year, Month };   // window load, a year picked, a month picked
QString categoryCaption(TicketCategory category, const ReportPeriod& period, PeriodPick pick);

// --- filters ---
// 'A','B': each name quoted with ' doubled, joined by commas; how the filter reads to people.
QString inListText(const QStringList& names);
// A，B: the receipt-type display box.
QString typeDisplayText(const QStringList& names);
// The ticked names in list order: the rebuilt TicketTypeFilter.
QStringList tickedNames(const QStringList& names, const QList<bool>& ticked);

// --- department choice ---
struct DeptChoice {
    QString code;
    QString name;
};
// Splits a tree node's text at its first blank: code before, name after.
DeptChoice chooseDepartment(const QString& nodeText);
// "部门：" + name, and " " + group after a POS-group run.
QString deptLabelText(const QString& deptName, const QString& groupName = QString());

// --- POS groups ---
// The group names each window offers: four in the statistics window (Pending), three in the
// filed-report window (Filed).
QStringList posGroupNames(QueryMode mode);
