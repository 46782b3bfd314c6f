// A SIGTERM while a file is being made and listed (or made and unlinked) waits for that to end,
// even when another thread takes it; then the listed files go and the process ends by it.
#include "export/InterruptCleanup.h"

#include <QCoreApplication>
#include <QFile>
#include <QtGlobal>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

void onTerm(int signal)
{
    interruptCleanup::endBySignal(signal);
}

// Exits 3 if the process was still alive with the file in place when the hold ended.
[[noreturn]] void termDuringHold(const QString& listed)
{
    std::signal(SIGTERM, onTerm);
    interruptCleanup::add(listed);
    // Made before the hold, so SIGTERM is not blocked there: the handler runs on that thread.
    std::atomic<bool> startedHold{false};
    std::thread other([&startedHold] {
        while (!startedHold)
            std::this_thread::yield();
        pthread_kill(pthread_self(), SIGTERM);
    });
    {
        const interruptCleanup::HeldInterrupts held;
        startedHold = true;
        other.join();
        if (!QFile::exists(listed))
            _exit(2);
        std::fputs("held", stderr);
    }
    _exit(3);
}

TEST(InterruptCleanupDeathTest, ASignalTakenByAnotherThreadDuringAHoldWaitsForItsEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs this body again: the name must be the same in both, and this build's own.
    const QString listed = QCoreApplication::applicationDirPath() + QStringLiteral("/.~interrupt-cleanup.tmp");
    QFile file(listed);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EXIT(termDuringHold(listed), ::testing::KilledBySignal(SIGTERM), "held");
    EXPECT_FALSE(QFile::exists(listed)) << "removed when the hold ended";
}

} // namespace
#endif
