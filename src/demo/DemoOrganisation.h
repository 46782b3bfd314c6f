#pragma once
// The fixed organisation of the demo database (see DemoDatabase.h): departments and their
// parent links, employees, positions and assignments, the POS groups of 210002.
#include <QDate>
#include "demo/DemoRows.h"

#include <QSqlDatabase>
#include <QString>
#include <vector>

struct IssuingDept {
    QString code;
    int weight;   // share of the receipts
};

// The departments that issue receipts, in a fixed order.
std::vector<IssuingDept> demoIssuingDepartments();

// Each returns the number of rows of its main table. End dates lie before firstMonth.
int writeDemoDepartments(const DemoTarget& db, QDate firstMonth);
int writeDemoEmployees(const DemoTarget& db, QDate firstMonth);
void writeDemoPosGroups(const DemoTarget& db);
