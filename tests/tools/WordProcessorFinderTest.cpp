/*
 * Tests the helpers that find and start a word processor: a search of a folder tree for a program
 * file whose name matches regardless of case, a search of given folders for an executable office
 * writer, a start that returns without waiting for the program, and the text shown when no word
 * processor is found. Each test writes its own files into a temporary folder, so the results
 * depend only on what the test put there.
 */
#include "tools/WordProcessorFinder.h"

#include <QDir>
#include <QFile>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Creates the file and any missing parent folders, with a shell line as its content. The owner
// execute bit is set only on request, which lets the path search tell programs from plain files. A
// failed open ends only this helper, not the calling test.
void touch(const QString& file, bool executable = false)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("#!/bin/sh\n");
    out.close();
    if (executable)
        out.setPermissions(out.permissions() | QFile::ExeOwner);
}

TEST(WordProcessorFinder, TheTreeSearchTakesTheFirstCopyItMeets)
{
    QTemporaryDir root;
    touch(root.filePath("Office16/winword.exe"));
    touch(root.filePath("Office12/bin/WINWORD.EXE"));
    touch(root.filePath("Another/readme.txt"));
    // There is no copy at the top yet, so the Office12 copy is expected ahead of Office16's. The
    // names differ from the searched name only in case and still match, while the readme never
    // does.
    EXPECT_EQ(wordProcessor::searchTree(root.path(), "WINWORD.EXE"), root.filePath("Office12/bin/WINWORD.EXE"));
    touch(root.filePath("WinWord.exe"));
    EXPECT_EQ(wordProcessor::searchTree(root.path(), "WINWORD.EXE"), root.filePath("WinWord.exe"))
        << "a folder's own files before its sub-folders";
    // Both a name that never occurs and a folder that does not exist give an empty string, not an
    // error.
    EXPECT_EQ(wordProcessor::searchTree(root.path(), "EXCEL.EXE"), QString());
    EXPECT_EQ(wordProcessor::searchTree(root.filePath("nowhere"), "WINWORD.EXE"), QString());
}

TEST(WordProcessorFinder, WriterIsFoundOnThePath)
{
    QTemporaryDir first, second;
    // Two empty folders: found() is false.
    EXPECT_FALSE(wordProcessor::findWriterOnPath({first.path(), second.path()}).found());

    // With only soffice present, it is the program and needs the --writer argument to open the
    // writer.
    touch(second.filePath("soffice"), true);
    WordProcessor office = wordProcessor::findWriterOnPath({first.path(), second.path()});
    EXPECT_EQ(office.program, second.filePath("soffice"));
    EXPECT_EQ(office.arguments, QStringList{"--writer"});

    // Once lowriter exists in the same folder it is chosen over soffice and takes no arguments.
    // The copy in the earlier folder is skipped because it lacks the execute bit.
    touch(second.filePath("lowriter"), true);
    touch(first.filePath("lowriter"));   // not executable: not a program
    WordProcessor writer = wordProcessor::findWriterOnPath({first.path(), second.path()});
    EXPECT_EQ(writer.program, second.filePath("lowriter"));
    EXPECT_TRUE(writer.arguments.isEmpty());
}

TEST(WordProcessorFinder, StartRunsTheProgramWithItsArgumentsAndDoesNotWait)
{
    QTemporaryDir dir;
    const QString program = dir.filePath("writer");
    const QString seen = dir.filePath("seen");
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script joins its arguments with '|' into a .part file and then renames it, so the
        // polled file appears only when complete and is never read half-written.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1.part' && mv '%1.part' '%1'\n").arg(seen).toUtf8());
    }
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);

    EXPECT_TRUE(wordProcessor::start({program, {"--writer", "two words"}}));
    // start returns before the program has run, so the test polls every 20 ms for up to 30
    // seconds.
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(seen) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile written(seen);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the program never ran";
    // "two words" arrives as one argument, so arguments are passed without being split on blanks.
    EXPECT_EQ(written.readAll(), "--writer|two words|");

    // A program that does not exist makes start return false.
    EXPECT_FALSE(wordProcessor::start({dir.filePath("missing"), {}}));
}

TEST(WordProcessorFinder, TheNotFoundMessageIsTheSystemsText)
{
    // The message is fixed text with a CR LF line break between its two parts.
    EXPECT_EQ(wordProcessor::notFoundText(),
              QStringLiteral("未找到启动程序WINWORD.EXE,\r\n请检查是否安装了Microsoft Office Word软件!"));
}

} // namespace
