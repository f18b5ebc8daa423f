// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"
#include "support/printers.h"
#include "support/rich_data.h"

#include "report/report.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

// A tool of poppler-utils over a file: what it printed, or nothing.
QString poppler(const char* tool, const QStringList& args) {
    QProcess p;
    p.start(QString::fromLatin1(tool), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& path) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(poppler("pdfinfo", {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfText(const QString& path) {
    return poppler("pdftotext", {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// n channels named N1, N2, ... in band 144 - 146 MHz.
RadioData channels(int n) {
    RadioIdentity identity;
    RadioData d = test::EmptyData(identity);
    for (int k = 1; k <= n; ++k)
        test::AddTestChannel(d, k, "145.00000").ChName.assign("N" + QByteArray::number(k));
    return d;
}

class ReportTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    ReportSource source(const RadioData& d, int lang = 1) const {
        RadioIdentity identity;
        identity.setBandIndex(d.Model.BandCode);
        return ReportSource{&d, identity, QStringLiteral("club.dat"), lang};
    }
};

TEST_F(ReportTest, TakesTheExpectedPagesAndShowsEveryChannelName) {
    // Rows are the VFO and the channels, 40 to a page; the settings (15 rows)
    // share the last page when they fit.
    const std::pair<int, int> cases[] = {{0, 1},  {3, 1},  {21, 1}, {22, 2},
                                         {39, 2}, {40, 2}, {80, 3}, {128, 4}};
    for (const auto& [count, pages] : cases) {
        const RadioData d = channels(count);
        const QString pdf = path("list.pdf");
        ASSERT_TRUE(ExportReport(source(d), pdf).ok());
        EXPECT_EQ(ReportPageCount(source(d)), pages) << count;
        EXPECT_EQ(pdfPages(pdf), pages) << count << " channels";
        const QString text = pdfText(pdf);
        for (int k = 1; k <= count; ++k)
            EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\bN%1\\b").arg(k))))
                << "N" << k << " of " << count;
        EXPECT_EQ(text.count(QStringLiteral("File Name: club.dat")), pages);
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
        EXPECT_TRUE(text.contains(QStringLiteral("Squelch Level")));
    }
}

TEST_F(ReportTest, FitsTheSamePagesOnLetterPaper) {
    const RadioData d = channels(128);
    const QString pdf = path("letter.pdf");
    ASSERT_TRUE(ExportReport(source(d), pdf, QPageSize(QPageSize::Letter)).ok());
    EXPECT_EQ(pdfPages(pdf), 4);
    EXPECT_TRUE(poppler("pdfinfo", {pdf}).contains(QStringLiteral("612 x 792 pts")));
}

TEST_F(ReportTest, ShowsTheGridColumnsAndSettingsOfRichData) {
    RadioData d = test::RichData();
    d.Model.BandCode = 2;
    const QString pdf = path("rich.pdf");
    ASSERT_TRUE(ExportReport(source(d), pdf).ok());
    const QString text = pdfText(pdf);
    EXPECT_TRUE(poppler("pdfinfo", {pdf}).contains(QStringLiteral("595 x 842 pts"))); // A4
    for (const char* expected :
         {"Model: ZEL-K7M (VM517)", "Band: 400 - 480 MHz", "Channel List", "ABCDEF", "D765I",
          "254.1", "12.5K(Narrow)", "Main Function Settings", "Hello",
          "0123456789ABCDEFGHIJKLMNOPQRSTUV"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(ReportTest, WritesChineseWithARealChineseFont) {
    const RadioData d = channels(3);
    const QString pdf = path("zh.pdf");
    ASSERT_TRUE(ExportReport(source(d, 2), pdf).ok());
    const QString text = pdfText(pdf);
    for (const char* expected :
         {"信道列表", "接收频率", "主要功能设置", "静噪等级", "频段: 144 - 146 MHz"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    const QString fonts = poppler("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("WenQuanYi")) ||
                fonts.contains(QStringLiteral("CJK")))
        << fonts.toStdString();
}

TEST_F(ReportTest, WritesAWebPageWithTheSameContent) {
    RadioData d = channels(2);
    d.Channels[1].ChName.assign("A<B&");
    const QString html = path("list.html");
    ASSERT_TRUE(ExportReport(source(d), html).ok());
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(page.contains(QStringLiteral("File Name: club.dat")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td align=\"center\">N1</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("A&lt;B&amp;")));
}

TEST_F(ReportTest, LeavesNoFileWhenItCannotWrite) {
    const RadioData d = channels(2);
    const QString pdf = dir.filePath(QStringLiteral("missing/list.pdf"));
    EXPECT_FALSE(ExportReport(source(d), pdf).ok());
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
