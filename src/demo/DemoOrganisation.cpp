/*
 * Writes the fixed organisation of the demo data from constant tables. Each function opens one
 * DemoRows buffer per table with its column list, fills each row cell by cell (text, number or
 * null) followed by endRow(), and flushes every buffer at the end. demoIssuingDepartments() picks
 * the departments with a receipt weight. The employee writer uses it to make a director and a
 * collector position, employee and assignment for each of them. Some fixed assignments refer to
 * positions that only that staff loop creates. End dates are set a fixed number of days before the
 * first demo month.
 */
#include "demo/DemoOrganisation.h"

#include "demo/DemoDatabase.h"
#include "demo/DemoRows.h"
#include "db/Schema.h"

namespace {

// Root writes a link row with a null parent, Parent a link row to the named parent, and None no
// link row at all.
enum class Link { Root, Parent, None };

struct DeptRow {
    const char* code;
    const char* name;
    const char* category;
    bool ended;
    Link link;
    const char* parent;
    int weight;   // share of the receipts; 0: issues none
};

// Codes get longer with each level, as the department tree expects.
const DeptRow departments[] = {
    {"10", "集团本部", "01", false, Link::Root, nullptr, 0},
    {"21", "物业一公司", "04", false, Link::Root, nullptr, 0},
    {"22", "物业二公司", "04", false, Link::Root, nullptr, 0},
    {"30", "外包服务中心", "03", false, Link::None, nullptr, 0},
    {"1001", "财务部", "01", false, Link::Parent, "10", 0},
    {"1002", "人力资源部", "01", false, Link::Parent, "10", 0},
    {"1003", "信息中心", "01", false, Link::Parent, "10", 0},
    {"1004", "审计部", "01", true, Link::Parent, "10", 0},
    {"2100", "北区事业部", "04", false, Link::Parent, "21", 0},
    {"2101", "西区事业部", "04", false, Link::Parent, "21", 0},
    {"2200", "南区事业部", "04", false, Link::Parent, "22", 0},
    {"210001", "Aldwick管理处", "02", false, Link::Parent, "2100", 1},
    {"210002", "Brenmoor管理处", "02", false, Link::Parent, "2100", 3},
    {"210003", "Calder管理处", "02", false, Link::Parent, "2100", 1},
    {"210004", "Dunmore管理处\r\n(北楼)", "02", false, Link::Parent, "2100", 1},
    {"210005", "Elmstead管理处", "02", true, Link::Parent, "2100", 0},
    {"210101", "Fernhill管理处", "02", false, Link::Parent, "2101", 1},
    {"210102", "Glenrock管理处", "02", false, Link::Parent, "2101", 1},
    {"220001", "Harrowgate管理处", "02", false, Link::Parent, "2200", 2},
    {"220002", "Ivybridge管理处", "02", false, Link::Parent, "2200", 1},
    {"220003", "Juniper Court管理处", "02", false, Link::Parent, "2200", 1},
    {"220004", "Kestrel管理处", "02", false, Link::Parent, "2200", 1},
    {"220005", "Larkspur管理处", "02", false, Link::None, nullptr, 1},
    {"21000101", "Aldwick服务中心", "03", false, Link::Parent, "210001", 1},
    {"21000201", "Brenmoor停车场", "03", false, Link::Parent, "210002", 1},
    {"21000202", "Brenmoor商务中心", "03", false, Link::Parent, "210002", 1},
    {"22000101", "Harrowgate会所", "03", false, Link::Parent, "220001", 1},
    {"22000301", "Juniper Court车库", "03", true, Link::Parent, "220003", 0},
};

// 2101 and 220004 moved (the old link ended); 220005's only link ended.
const char* const endedLinks[][2] = {{"2101", "22"}, {"220004", "2100"}, {"220005", "2200"}};

// Code and name pairs for the category tables.
const char* const deptCategories[][2] = {{"01", "职能部门"}, {"02", "管理处"}, {"03", "经营单位"}, {"04", "分公司"}};
const char* const positionCategories[][2] = {{"01", "管理岗"}, {"02", "财务岗"}, {"03", "收费岗"}};

// Positions besides those of the staff.
const char* const extraPositions[][4] = {
    {"P1001-01", "财务经理", "1001", "02"},
    {"P1001-02", "会计", "1001", "02"},
    {"P1002-01", "人事专员", "1002", "01"},
    {"P210002-03", "财务主管", "210002", "02"},
    {"P220001-03", "稽核", "220001", "02"},
};

// The references bind to the inline demo:: constants, which live for the whole program.
struct FixedEmployee {
    const QString& code;
    const QString& password;
    const char* name;
    bool left;
};

struct FixedAssignment {
    const QString& employee;
    const char* position;
    // Written as 0 or 1, or as NULL when negative.
    int isMain;   // -1: NULL
    bool ended;
};

// Position suffix, name and category of the two staff of every receipt-issuing department.
const char* const staffJobs[][3] = {{"01", "主任", "01"}, {"02", "收费员", "03"}};

// The staff counter indexes both lists modulo their lengths (10 and 11), so a full name repeats
// only after 110 staff.
const char* const staffSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周"};
const char* const staffGivenNames[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇"};

// The literals in this file are UTF-8 and are converted here.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Keeps the order of the departments table and skips weight 0, which marks ended and non-issuing
// departments.
std::vector<IssuingDept> demoIssuingDepartments()
{
    std::vector<IssuingDept> result;
    for (const DeptRow& row : departments)
        if (row.weight > 0)
            result.push_back({text(row.code), row.weight});
    return result;
}

int writeDemoDepartments(const DemoTarget& db, QDate firstMonth)
{
    using namespace schema;
    DemoRows dept(db, dept::table, {dept::code, dept::name, dept::category, dept::endedOn});
    DemoRows link(db, deptParent::table, {deptParent::dept, deptParent::parent, deptParent::endedOn});
    DemoRows category(db, deptCategory::table, {deptCategory::code, deptCategory::name});
    // Departments end 120 days before the first month and old parent links 200 days before it.
    const QString deptEnded = demoDateText(firstMonth.addDays(-120));
    const QString linkEnded = demoDateText(firstMonth.addDays(-200));
    for (const DeptRow& row : departments) {
        // Open departments get a null QString for their end date.
        dept.text(text(row.code)).text(text(row.name)).text(text(row.category)).text(row.ended ? deptEnded : QString());
        dept.endRow();
        // Departments with Link::None get no open link; 220005 still gets an ended one from
        // endedLinks below.
        if (row.link == Link::None)
            continue;
        // The third cell, the end date, is null: these links are open.
        link.text(text(row.code)).text(row.link == Link::Root ? QString() : text(row.parent)).null();
        link.endRow();
    }
    // Added after the open links, so 2101 and 220004 each end up with one open and one ended link.
    for (const auto& row : endedLinks) {
        link.text(text(row[0])).text(text(row[1])).text(linkEnded);
        link.endRow();
    }
    for (const auto& row : deptCategories) {
        category.text(text(row[0])).text(text(row[1]));
        category.endRow();
    }
    dept.flush();
    link.flush();
    category.flush();
    // Counts the entries of the departments table, not the link rows.
    return int(std::size(departments));
}

int writeDemoEmployees(const DemoTarget& db, QDate firstMonth)
{
    using namespace schema;
    DemoRows category(db, positionCategory::table, {positionCategory::code, positionCategory::name});
    DemoRows position(db, position::table, {position::code, position::name, position::dept, position::category});
    DemoRows employee(db, employee::table, {employee::code, employee::password, employee::name, employee::leftOn});
    DemoRows assignment(db, assignment::table,
                        {assignment::employee, assignment::position, assignment::isMain, assignment::endedOn});
    for (const auto& row : positionCategories) {
        category.text(text(row[0])).text(text(row[1]));
        category.endRow();
    }
    for (const auto& row : extraPositions) {
        position.text(text(row[0])).text(text(row[1])).text(text(row[2])).text(text(row[3]));
        position.endRow();
    }

    // Shared by the employee who left and the ended assignments: 30 days before the first month.
    const QString ended = demoDateText(firstMonth.addDays(-30));
    const FixedEmployee fixed[] = {
        {demo::singlePositionEmployee, demo::singlePositionPassword, "王芳", false},
        {demo::multiPositionEmployee, demo::multiPositionPassword, "李强", false},
        {demo::leftEmployee, demo::leftPassword, "赵敏", true},
        {demo::endedAssignmentEmployee, demo::endedAssignmentPassword, "陈静", false},
    };
    // P210002-02 and P220002-02 come from the staff loop below, not from extraPositions. They go
    // into the same position buffer and are flushed before the assignments.
    const FixedAssignment fixedAssignments[] = {
        {demo::singlePositionEmployee, "P210002-02", 1, false},
        {demo::multiPositionEmployee, "P1001-02", 1, false},
        {demo::multiPositionEmployee, "P210002-03", 0, false},
        {demo::multiPositionEmployee, "P220001-03", -1, false},
        {demo::multiPositionEmployee, "P1002-01", 0, true},
        {demo::leftEmployee, "P210002-02", 1, false},
        {demo::endedAssignmentEmployee, "P220002-02", 1, true},
    };
    for (const FixedEmployee& row : fixed) {
        employee.text(row.code).text(row.password).text(text(row.name)).text(row.left ? ended : QString());
        employee.endRow();
    }
    for (const FixedAssignment& row : fixedAssignments) {
        assignment.text(row.employee).text(text(row.position));
        (row.isMain < 0 ? assignment.null() : assignment.number(row.isMain)).text(row.ended ? ended : QString());
        assignment.endRow();
    }

    int count = int(std::size(fixed));
    int staff = 0;
    for (const IssuingDept& dept : demoIssuingDepartments()) {
        for (const auto& job : staffJobs) {
            // Dept 210002 with job suffix "02" gives P210002-02.
            const QString code = QStringLiteral("P%1-%2").arg(dept.code, text(job[0]));
            position.text(code).text(text(job[1])).text(dept.code).text(text(job[2]));
            position.endRow();
            ++staff;
            // The counter starts at 1 and is padded to four digits after a leading 2: the first
            // staff member is 20001, the second 20002.
            const QString employeeCode = QStringLiteral("2%1").arg(staff, 4, 10, QLatin1Char('0'));
            // Staff member 1 takes surname 1 and given name 1; staff member 10 takes surname 0 and
            // given name 10.
            const QString name = text(staffSurnames[staff % std::size(staffSurnames)]) +
                                 text(staffGivenNames[staff % std::size(staffGivenNames)]);
            employee.text(employeeCode).text(demo::staffPassword).text(name).null();
            employee.endRow();
            // Each staff assignment is main (1) and open (null end date).
            assignment.text(employeeCode).text(code).number(1).null();
            assignment.endRow();
            // count started at the four fixed employees and grows by one per staff member.
            ++count;
        }
    }
    category.flush();
    position.flush();
    employee.flush();
    assignment.flush();
    return count;
}

void writeDemoPosGroups(const DemoTarget& db)
{
    using namespace schema;
    DemoRows group(db, posGroup::table, {posGroup::dept, posGroup::deptName, posGroup::group, posGroup::serial});
    // The first number indexes demo::posGroups (0 to 3).
    const std::pair<int, const char*> members[] = {
        {0, "9"}, {0, "10"}, {0, "SW880001"}, {1, "空"}, {1, "ZZ01"},
        {2, "P1"}, {2, "P20"}, {2, "TC2011000123"}, {3, "OS01"},
    };
    for (const auto& [groupIndex, serial] : members) {
        // Every group row carries the same department code and name.
        group.text(demo::posDept).text(demo::posDeptName).text(demo::posGroups[groupIndex]).text(text(serial));
        group.endRow();
    }
    group.flush();
}
