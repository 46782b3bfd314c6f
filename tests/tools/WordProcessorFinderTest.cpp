#include "tools/WordProcessorFinder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(wordProcessor::searchTree(root.path(), "WINWORD.EXE"), root.filePath("Office12/bin/WINWORD.EXE"));
    touch(root.filePath("WinWord.exe"));
    EXPECT_EQ(wordProcessor::searchTree(root.path(), "WINWORD.EXE"), root.filePath("WinWord.exe"))
        << "a folder's own files before its sub-folders";
    EXPECT_EQ(wordProcessor::searchTree(root.path(), "EXCEL.EXE"), QString());
    EXPECT_EQ(wordProcessor::searchTree(root.filePath("nowhere"), "WINWORD.EXE"), QString());
}

TEST(WordProcessorFinder, WriterIsFoundOnThePath)
{
    QTemporaryDir first, second;
    EXPECT_FALSE(wordProcessor::findWriterOnPath({first.path(), second.path()}).found());

    touch(second.filePath("soffice"), true);
    WordProcessor office = wordProcessor::findWriterOnPath({first.path(), second.path()});
    EXPECT_EQ(office.program, second.filePath("soffice"));
    EXPECT_EQ(office.arguments, QStringList{"--writer"});

    touch(second.filePath("lowriter"), true);
    touch(first.filePath("lowriter"));   // not executable: not a program
    WordProcessor writer = wordProcessor::findWriterOnPath({first.path(), second.path()});
    EXPECT_EQ(writer.program, second.filePath("lowriter"));
    EXPECT_TRUE(writer.arguments.isEmpty());
}

TEST(WordProcessorFinder, TheNotFoundMessageIsTheSystemsText)
{
    EXPECT_EQ(wordProcessor::notFoundText(),
              QStringLiteral("未找到启动程序WINWORD.EXE,\r\n请检查是否安装了Microsoft Office Word软件!"));
}

} // namespace
