/*
 * Builds the list of every table this program names, each with its columns and the kind of value
 * each column holds, from the name constants in Schema.h. The list is created on the first call,
 * and every later call returns the same reference. The DDL builders walk the list in its order, so
 * tables are created in that order. A column's kind decides its type in each engine: Key is the
 * identity column, Amount holds money values, and Flag and Integer hold whole numbers.
 */
#include "db/Schema.h"

namespace schema {

// Only the names listed here get a column in the created tables; billingLine::income, for example,
// is absent because it names a computed alias.
const std::vector<Table>& allTables()
{
    using K = ColumnKind;
    // A function-local static is initialised once, and thread-safely, so the QStringLiteral names
    // are gathered only on the first call. filingType::fixedAmount is given Integer while
    // receiptType::fixedAmount is given Flag; both become int columns in either engine.
    static const std::vector<Table> tables = {
        {employee::table, {{employee::code, K::Text}, {employee::password, K::Text},
                           {employee::name, K::Text}, {employee::leftOn, K::Date}}},
        {assignment::table, {{assignment::employee, K::Text}, {assignment::position, K::Text},
                             {assignment::isMain, K::Flag}, {assignment::endedOn, K::Date}}},
        {position::table, {{position::code, K::Text}, {position::name, K::Text},
                           {position::dept, K::Text}, {position::category, K::Text}}},
        {dept::table, {{dept::code, K::Text}, {dept::name, K::Text},
                       {dept::category, K::Text}, {dept::endedOn, K::Date}}},
        {deptParent::table, {{deptParent::dept, K::Text}, {deptParent::parent, K::Text},
                             {deptParent::endedOn, K::Date}}},
        {deptCategory::table, {{deptCategory::code, K::Text}, {deptCategory::name, K::Text}}},
        {positionCategory::table, {{positionCategory::code, K::Text}, {positionCategory::name, K::Text}}},
        {receipt::table, {{receipt::id, K::Key}, {receipt::dept, K::Text}, {receipt::batchNo, K::Text},
                          {receipt::receiptNo, K::Text}, {receipt::issuedOn, K::Date},
                          {receipt::paidOn, K::Date}, {receipt::payer, K::Text},
                          {receipt::exchangedOn, K::Date}, {receipt::exchangeReceiptNo, K::Text},
                          {receipt::exchangeBatchNo, K::Text}, {receipt::exchangeCounterpartNo, K::Text},
                          {receipt::replacedBatchNo, K::Text}, {receipt::replacedReceiptNo, K::Text},
                          {receipt::deviceSerial, K::Text}, {receipt::filedOn, K::Date},
                          {receipt::filedBy, K::Text}, {receipt::filedPeriod, K::Text}}},
        {billingLine::table, {{billingLine::receiptNo, K::Text}, {billingLine::batchNo, K::Text},
                              {billingLine::item, K::Text}, {billingLine::amount, K::Amount},
                              {billingLine::rate, K::Amount}, {billingLine::tax, K::Amount}}},
        {batch::table, {{batch::batchNo, K::Text}, {batch::receiptType, K::Text}}},
        {receiptType::table, {{receiptType::code, K::Text}, {receiptType::name, K::Text},
                             {receiptType::category, K::Text}, {receiptType::fixedAmount, K::Flag}}},
        {customFormat::table, {{customFormat::code, K::Text}, {customFormat::name, K::Text},
                               {customFormat::forReceipts, K::Flag}}},
        {filingType::table, {{filingType::code, K::Text}, {filingType::name, K::Text},
                             {filingType::category, K::Text}, {filingType::fixedAmount, K::Integer}}},
        {posGroup::table, {{posGroup::id, K::Key}, {posGroup::dept, K::Text}, {posGroup::deptName, K::Text},
                           {posGroup::group, K::Text}, {posGroup::serial, K::Text}}},
    };
    // Callers get a reference to the static, which stays valid for the rest of the program.
    return tables;
}

} // namespace schema
