/*
 * Loads every receipt type and every managed custom format together with whether it is in the
 * stored filing choice, and rewrites that choice. load reads the rows of loadStatement and marks a
 * type as chosen when a choice row joined to it; save replaces the whole table with the given list
 * in one transaction.
 */
#include "settings/ReceiptTypes.h"

#include "db/Schema.h"

namespace receiptTypes {

// The stored side's 定额 is not selected: with both 定额 columns a reader by name would get
// whichever comes first.
SqlText loadStatement()
{
    // The right join keeps every type from the union even when no choice row matches; custom
    // formats come in with category 自定义 and 定额 0.
    return SqlText()
        .sql(QStringLiteral("Select 报税类型代号, BS.票据类型代号, BS.票据类型, BS.类别, BS.定额 "))
        .sql(QStringLiteral(" From 票据类型报税"))
        .sql(QStringLiteral(" Right Join ("))
        .sql(QStringLiteral("Select 票据类型代号, 票据类型, 类别, 定额 "))
        .sql(QStringLiteral(" From 票据类型"))
        .sql(QStringLiteral(" Union All "))
        .sql(QStringLiteral("Select 编号字 as 票据类型代号, 格式名称 as 票据类型, "))
        .text(kCustomCategory)
        .sql(QStringLiteral(" as 类别, 0 as 定额"))
        .sql(QStringLiteral(" From 票据自定义格式"))
        .sql(QStringLiteral(" Where 票据管理 = 1"))
        .sql(QStringLiteral(") BS On 报税类型代号 = BS.票据类型代号"));
}

std::vector<ReceiptType> load(Database& db)
{
    using namespace schema;
    std::vector<ReceiptType> types;
    Rows rows = db.select(loadStatement());
    while (rows.next()) {
        ReceiptType type;
        type.code = rows.text(receiptType::code);
        type.name = rows.text(receiptType::name);
        type.category = rows.text(receiptType::category);
        // Only a stored 1 counts as a fixed amount; NULL or any other number reads as false.
        type.fixedAmount = rows.value(receiptType::fixedAmount).toInt() == 1;
        // 报税类型代号 is NULL exactly when the right join found no choice row for this type.
        type.chosen = !rows.isNull(filingType::code);
        types.push_back(std::move(type));
    }
    return types;
}

SqlText deleteStatement()
{
    return SqlText(QStringLiteral("Delete From 票据类型报税"));
}

SqlText insertStatement(const ReceiptType& type)
{
    return SqlText()
        .sql(QStringLiteral("Insert Into 票据类型报税(报税类型代号, 票据类型名称, 票据类别, 定额)"))
        .sql(QStringLiteral(" Values( "))
        .text(type.code)
        .sql(QStringLiteral(",  "))
        .text(type.name)
        .sql(QStringLiteral(",  "))
        .text(type.category)
        .sql(QStringLiteral(", "))
        .integer(type.fixedAmount ? 1 : 0)
        .sql(QStringLiteral(")"));
}

void save(Database& db, const std::vector<ReceiptType>& types)
{
    Transaction transaction(db, Transaction::Lock::Writes);
    // Deletes every row first, so the table ends up holding exactly the given list; an empty list
    // leaves it empty.
    db.execute(deleteStatement());
    for (const ReceiptType& type : types)
        db.execute(insertStatement(type));
    transaction.commit();
}

} // namespace receiptTypes
