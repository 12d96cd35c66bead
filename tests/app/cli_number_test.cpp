// korvo-cli number, run as the built program on a document made here and read back with info:
// the chosen pages renumbered in the chosen order, the others untouched; bad arguments refused with
// exit code 2 and nothing written.
#include "cli_support.h"
#include "document/document.h"
#include "objects/component.h"
#include "support/object_builders.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

namespace korvo {
namespace {

using test::CliRun;
using test::ParseJson;
using test::RunCli;

// A resistor centred on (cx, cy) whose designator shows "R" and the number.
std::unique_ptr<TElemComponent> Resistor(float cx, float cy, int number) {
    auto c = test::Part({cx - 20, cy - 10}, {});
    c->ShowDesignator = false;
    c->ShowValue = false;
    c->Designator = QStringLiteral("R");
    c->AutoNumber = true;
    c->SetNumber(number);
    return c;
}

class CliNumberTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Page 1: resistors from right to left and a fixed "R2"; pages 2 and 3: two resistors each.
        TDocument document;
        for (const char* name : {"Supply", "Motors", "Lamps"}) {
            document.AddPage(QString::fromLatin1(name));
        }
        for (const float x : {250.0f, 150.0f, 50.0f}) {
            document.Pages[0]->AddObject(Resistor(x, 50, 99));
        }
        auto fixed = Resistor(50, 150, 0);
        fixed->AutoNumber = false;
        fixed->Designator = QStringLiteral("R2");
        fixed->DesignatorText->SetText(QStringLiteral("R2"));
        document.Pages[0]->AddObject(std::move(fixed));
        for (std::size_t p : {1U, 2U}) {
            document.Pages[p]->AddObject(Resistor(150, 50, 99));
            document.Pages[p]->AddObject(Resistor(50, 50, 99));
        }
        input = dir.filePath(QStringLiteral("plan.krv7"));
        ASSERT_TRUE(SaveDocumentFile(document, input, DocumentFileMode::Document).Ok);
        output = dir.filePath(QStringLiteral("numbered.krv7"));
    }

    // The designator labels of each page of the file, as info prints them.
    QStringList PageLabels(const QString& path) {
        const CliRun run = RunCli({"info", path});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QStringList pages;
        for (const QJsonValue page : ParseJson(run.out)[QLatin1String("pages")].toArray()) {
            QStringList labels;
            for (const QJsonValue object : page[QLatin1String("objects")].toArray()) {
                labels << object[QLatin1String("DesignatorText")][QLatin1String("Text")].toString();
            }
            pages << labels.join(u' ');
        }
        return pages;
    }

    QTemporaryDir dir;
    QString input;
    QString output;
};

TEST_F(CliNumberTest, NumbersTheChosenPagesInTheirOrder) {
    const struct {
        QStringList options;
        QStringList expected;
    } cases[] = {
        // Rows of a 10 mm grid: left to right; the fixed R2 is passed over; page 2 keeps its numbers.
        {{"--mode", "rows", "--grid", "10", "--pages", "1,3"}, {"R4 R3 R1 R2", "R99 R99", "R6 R5"}},
        // One window per page: list order, every page.
        {{"--mode", "none"}, {"R1 R3 R4 R2", "R5 R6", "R7 R8"}},
        // A grid as wide as the page: one window in the first row.
        {{"--mode", "columns", "--grid", "50", "--pages", "2-3"}, {"R99 R99 R99 R2", "R1 R2", "R3 R4"}},
    };
    for (const auto& t : cases) {
        QFile::remove(output);
        const CliRun run = RunCli(QStringList{"number", input, output} + t.options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty());
        EXPECT_EQ(PageLabels(output), t.expected) << t.options.join(u' ').toStdString();
    }
}

TEST_F(CliNumberTest, BadArgumentsAreRefusedAndNothingIsWritten) {
    const QList<QStringList> cases = {
        {"number", input, output},
        {"number", input, output, "--mode"},
        {"number", input, output, "--mode", "diagonal"},
        {"number", input, output, "--mode", "rows", "--grid", "4"},
        {"number", input, output, "--mode", "rows", "--grid", "51"},
        {"number", input, output, "--mode", "rows", "--grid", "7.5"},
        {"number", input, output, "--mode", "rows", "--pages", "0"},
        {"number", input, output, "--mode", "rows", "--pages", "4"},
        {"number", input, output, "--mode", "rows", "--pages", "3-2"},
        {"number", input, output, "--mode", "rows", "--pages", "1,"},
        {"number", input, output, "--mode", "rows", "--pages"},
        {"number", input, output, "--mode", "rows", "--fast"},
        {"number", input, "--mode", "rows"},
        {"number", input, dir.filePath(QStringLiteral("numbered.svg")), "--mode", "rows"},
    };
    for (const QStringList& args : cases) {
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(output));

    const CliRun missing =
        RunCli({"number", dir.filePath(QStringLiteral("none.krv7")), output, "--mode", "rows"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.count('\n'), 1);

    const CliRun help = RunCli({"help"});
    EXPECT_TRUE(help.out.contains("number FILE OUT --mode none|columns|rows"));
}

} // namespace
} // namespace korvo
