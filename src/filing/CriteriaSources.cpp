/*
 * Builds the statements that feed the criteria panel and runs them: the receipt type names in code
 * order, and the live departments with their parents, each read into a tree entry.
 */
#include "filing/CriteriaSources.h"

#include "db/Schema.h"

SqlText receiptTypesStatement()
{
    return SqlText(QStringLiteral("Select * From 票据类型报税 Order by 报税类型代号"));
}

QStringList loadReceiptTypeNames(Database& db)
{
    QStringList names;
    Rows rows = db.select(receiptTypesStatement());
    while (rows.next())
        names << rows.text(schema::filingType::name);
    return names;
}

SqlText departmentTreeStatement()
{
    SqlText statement;
    // The left join keeps a department that has no parent row, and the where clause still passes
    // it because the joined 终止日期 is then null. Ordering by code length and then by code puts
    // shorter codes first, so 9 comes before 10.
    statement.sql(QStringLiteral("Select 职能部门new.职能部门编号,职能部门new.职能部门名称,上级部门编号"))
        .sql(QStringLiteral(" from 职能部门new left join 上级部门new on 职能部门new.职能部门编号=上级部门new.职能部门编号"))
        .sql(QStringLiteral(" where 职能部门new.终止日期 Is Null And 上级部门new.终止日期 Is Null"))
        .sql(QStringLiteral(" order by "))
        .length(QStringLiteral("len(职能部门new.职能部门编号)"))
        .sql(QStringLiteral(",职能部门new.职能部门编号"));
    return statement;
}

std::vector<DeptTreeEntry> loadDepartments(Database& db)
{
    std::vector<DeptTreeEntry> entries;
    Rows rows = db.select(departmentTreeStatement());
    while (rows.next()) {
        entries.push_back(makeDeptTreeEntry(rows.text(schema::dept::code), rows.text(schema::dept::name),
                                            rows.text(schema::deptParent::parent)));
    }
    return entries;
}

