#include <QGuiApplication>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
// CTest's mark of a skipped test (SKIP_RETURN_CODE).
constexpr int kSkipped = 77;
}

// Text measuring and image work need a QGuiApplication; tests run on the offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("QUORANT_TSQL_PASS") && qEnvironmentVariableIsEmpty("QUORANT_TEST_TSQL")) {
        std::puts("QUORANT_TEST_TSQL is not set: the T-SQL pass is skipped (scripts/test --tsql runs it).");
        return kSkipped;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
