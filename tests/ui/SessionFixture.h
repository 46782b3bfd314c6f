#pragma once
// What the tests of the login dialog and the main window share: a small organisation in a
// SQLite file, a settings store that points at it, and prompts that record every message and
// answer 是/否 as told.
#include "db/Schema.h"
#include "support/FixtureDb.h"
#include "ui/AppSession.h"
#include "RecordingPrompts.h"

#include <QApplication>
#include <QWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace sessiontest {

// Employees: 1001 张三 one position (出纳 of 100 财务部); 1002 李四 two (出纳, main, and 会计 of
// 210002 Brenmoor管理处 with 主要岗位 NULL); 1003 王五 has left; 1004 赵六's only assignment ended.
class SessionFixture : public ::testing::Test {
protected:
    SessionFixture()
    {
        using namespace schema;
        f.insert(deptCategory::table, {{deptCategory::code, "D1"}, {deptCategory::name, QStringLiteral("管理部门")}});
        f.insert(positionCategory::table,
                 {{positionCategory::code, "P1"}, {positionCategory::name, QStringLiteral("财务类")}});
        f.insert(dept::table, {{dept::code, "100"}, {dept::name, QStringLiteral("财务部")}, {dept::category, "D1"}});
        f.insert(dept::table,
                 {{dept::code, "210002"}, {dept::name, QStringLiteral("Brenmoor管理处")}, {dept::category, "D1"}});
        position("C1", QStringLiteral("出纳"), "100");
        position("C2", QStringLiteral("会计"), "210002");
        employee("1001", QStringLiteral("张三"), "pw1");
        employee("1002", QStringLiteral("李四"), "pw2");
        employee("1003", QStringLiteral("王五"), "pw3", QStringLiteral("2020-01-01"));
        employee("1004", QStringLiteral("赵六"), "pw4");
        assign("1001", "C1", 1);
        assign("1002", "C1", 1);
        assign("1002", "C2", QVariant());
        assign("1003", "C1", 1);
        assign("1004", "C1", 1, QStringLiteral("2021-05-01"));

        store = std::make_unique<QSettings>(dir.filePath(QStringLiteral("Quorant2011.conf")), QSettings::IniFormat);
        store->setValue(QStringLiteral("DBConfig/Engine"), QStringLiteral("SQLite"));
        store->setValue(QStringLiteral("DBConfig/DBname"), f.path());
        app = std::make_unique<AppSession>(AppSession{*store, *store, prompts, nullptr, SessionInfo()});
    }

    ~SessionFixture() override
    {
        // Windows closed with deleteLater go before the connection they may hold.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A background file that does not exist: the main window stays plain.
    QString noBackground() const { return dir.filePath(QStringLiteral("none/MDI.BMP")); }

    template <typename T>
    static T* child(const QWidget* parent, const QString& name)
    {
        T* found = parent->findChild<T*>(name);
        if (!found)
            ADD_FAILURE() << "no control " << name.toStdString();
        return found;
    }

    FixtureDb f;
    QTemporaryDir dir;
    std::unique_ptr<QSettings> store;
    RecordingPrompts prompts;
    std::unique_ptr<AppSession> app;

private:
    void employee(const char* code, const QString& name, const char* password, const QVariant& left = {})
    {
        using namespace schema;
        f.insert(employee::table, {{employee::code, code}, {employee::name, name}, {employee::password, password},
                                   {employee::leftOn, left}});
    }
    void position(const char* code, const QString& name, const char* deptCode)
    {
        using namespace schema;
        f.insert(position::table, {{position::code, code}, {position::name, name}, {position::dept, deptCode},
                                   {position::category, "P1"}});
    }
    void assign(const char* employee, const char* position, const QVariant& isMain, const QVariant& ended = {})
    {
        using namespace schema;
        f.insert(assignment::table, {{assignment::employee, employee}, {assignment::position, position},
                                     {assignment::isMain, isMain}, {assignment::endedOn, ended}});
    }
};

} // namespace sessiontest
