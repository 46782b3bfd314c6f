/*
 * Names each table and column of the database as a QString constant, with one namespace per table
 * and the table's own name in its table constant. Inline variables make each constant a single
 * object shared by every translation unit. ColumnKind, Column and Table describe the tables for
 * allTables(), which SchemaSetup turns into CREATE TABLE statements for SQLite and for SQL Server.
 */
#pragma once
// The tables and columns of the management system's database that this program names.
// Statements quote these names inside their fixed pieces; code that reads a column by name,
// creates a table or checks the schema takes the name from here.
#include <QString>
#include <QStringList>
#include <vector>

namespace schema {

namespace employee {            // 员工档案
inline const QString table = QStringLiteral("员工档案");
inline const QString code = QStringLiteral("工号");
inline const QString password = QStringLiteral("帐号密码");
inline const QString name = QStringLiteral("姓名");
inline const QString leftOn = QStringLiteral("离职日期");
}

namespace assignment {          // 岗位员工new
inline const QString table = QStringLiteral("岗位员工new");
// Holds the same text as position::code.
inline const QString employee = QStringLiteral("员工代号");
inline const QString position = QStringLiteral("岗位代号");
inline const QString isMain = QStringLiteral("主要岗位");
inline const QString endedOn = QStringLiteral("离岗日期");
}

namespace position {            // 岗位信息new
inline const QString table = QStringLiteral("岗位信息new");
inline const QString code = QStringLiteral("岗位代号");
inline const QString name = QStringLiteral("岗位名称");
inline const QString dept = QStringLiteral("职能部门代号");
inline const QString category = QStringLiteral("岗位类别代号");
}

namespace dept {                // 职能部门new
inline const QString table = QStringLiteral("职能部门new");
inline const QString code = QStringLiteral("职能部门编号");
inline const QString name = QStringLiteral("职能部门名称");
inline const QString category = QStringLiteral("职能部门类别代号");
inline const QString endedOn = QStringLiteral("终止日期");
}

namespace deptParent {          // 上级部门new
inline const QString table = QStringLiteral("上级部门new");
// Holds the same text as dept::code, and deptParent::endedOn matches dept::endedOn in the same
// way.
inline const QString dept = QStringLiteral("职能部门编号");
inline const QString parent = QStringLiteral("上级部门编号");
inline const QString endedOn = QStringLiteral("终止日期");
}

namespace deptCategory {        // 职能部门类别
inline const QString table = QStringLiteral("职能部门类别");
inline const QString code = QStringLiteral("部门类别代号");
inline const QString name = QStringLiteral("部门类别名称");
}

namespace positionCategory {    // 岗位类别
inline const QString table = QStringLiteral("岗位类别");
inline const QString code = QStringLiteral("岗位类别编号");
inline const QString name = QStringLiteral("岗位类别名称");
}

namespace receipt {             // 票据
inline const QString table = QStringLiteral("票据");
// This is the Key column. On SQL Server its type comes from SqlServerTypes::receiptId, unlike
// every other Key column.
inline const QString id = QStringLiteral("ID");
inline const QString dept = QStringLiteral("开票部门编号");
// Holds the same text as billingLine::batchNo and batch::batchNo; receiptNo likewise matches
// billingLine::receiptNo.
inline const QString batchNo = QStringLiteral("入库单编号");
inline const QString receiptNo = QStringLiteral("票据编号");
inline const QString issuedOn = QStringLiteral("开票日期");
inline const QString paidOn = QStringLiteral("收款日期");
inline const QString payer = QStringLiteral("付款人");
inline const QString exchangedOn = QStringLiteral("内换日期");
inline const QString exchangeReceiptNo = QStringLiteral("内换票据编号");
inline const QString exchangeBatchNo = QStringLiteral("对应调换票据入库单");
inline const QString exchangeCounterpartNo = QStringLiteral("对应调换票据编号");
inline const QString replacedBatchNo = QStringLiteral("被换票入库单编号");
inline const QString replacedReceiptNo = QStringLiteral("被换票票据编号");
inline const QString deviceSerial = QStringLiteral("收款设备编号");
inline const QString filedOn = QStringLiteral("报税日期");
inline const QString filedBy = QStringLiteral("报税人");
inline const QString filedPeriod = QStringLiteral("报税年月");
}

namespace billingLine {         // 票据开票数据
inline const QString table = QStringLiteral("票据开票数据");
inline const QString receiptNo = QStringLiteral("票据编号");
inline const QString batchNo = QStringLiteral("入库单编号");
inline const QString item = QStringLiteral("项目");
inline const QString amount = QStringLiteral("金额");
inline const QString rate = QStringLiteral("税率");
inline const QString tax = QStringLiteral("税额");
// This is not a column of the table, so allTables() leaves it out and no CREATE TABLE creates it.
inline const QString income = QStringLiteral("收入");   // alias computed by the statements
}

namespace batch {               // 票据入库单
inline const QString table = QStringLiteral("票据入库单");
inline const QString batchNo = QStringLiteral("入库单编号");
inline const QString receiptType = QStringLiteral("票据类型编号");
}

namespace receiptType {          // 票据类型
inline const QString table = QStringLiteral("票据类型");
inline const QString code = QStringLiteral("票据类型代号");
// Holds the same text as receiptType::table itself.
inline const QString name = QStringLiteral("票据类型");
inline const QString category = QStringLiteral("类别");
inline const QString fixedAmount = QStringLiteral("定额");
}

namespace customFormat {        // 票据自定义格式
inline const QString table = QStringLiteral("票据自定义格式");
inline const QString code = QStringLiteral("编号字");
inline const QString name = QStringLiteral("格式名称");
inline const QString forReceipts = QStringLiteral("票据管理");
}

namespace filingType {          // 票据类型报税
inline const QString table = QStringLiteral("票据类型报税");
inline const QString code = QStringLiteral("报税类型代号");
inline const QString name = QStringLiteral("票据类型名称");
inline const QString category = QStringLiteral("票据类别");
// Holds the same text as receiptType::fixedAmount, but allTables() gives it the kind Integer where
// that one has Flag.
inline const QString fixedAmount = QStringLiteral("定额");
}

namespace posGroup {            // POS机分组设置
inline const QString table = QStringLiteral("POS机分组设置");
// This Key column becomes an int IDENTITY(1,1) primary key on SQL Server.
inline const QString id = QStringLiteral("ID");
inline const QString dept = QStringLiteral("部门代号");
inline const QString deptName = QStringLiteral("部门名称");
inline const QString group = QStringLiteral("POS机组名称");
inline const QString serial = QStringLiteral("POS机SN");
}

// Sets how SchemaSetup types a column: Key becomes an auto-numbered primary key, Integer and Flag
// become integers, Amount becomes decimal(18,4), Date becomes datetime, and Text becomes TEXT in
// SQLite or the configured type and length on SQL Server.
enum class ColumnKind { Text, Date, Amount, Flag, Integer, Key };

// One column of a Table: its name as quoted in DDL and its kind.
struct Column {
    QString name;
    ColumnKind kind;
};

// A table's name together with its columns in creation order.
struct Table {
    QString name;
    std::vector<Column> columns;
};

// Every table with every column the program names, in a fixed order.
const std::vector<Table>& allTables();

} // namespace schema
