// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"
#include "support/printers.h"
#include "support/rich_data.h"

#include "report/report.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <map>

using namespace zelk7m;

namespace {

// A tool of poppler-utils over a file: what it printed, or nothing.
QString poppler(const char* tool, const QStringList& args) {
    // Starts the named poppler tool and waits up to 60 seconds. A timeout or a nonzero exit code
    // yields an empty string, so a missing tool and a failed run look the same to callers.
    QProcess p;
    p.start(QString::fromLatin1(tool), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the count from the "Pages:" line that pdfinfo prints. It returns -1 when there is no
// output or no such line, a value no real page list size can equal.
int pdfPages(const QString& path) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(poppler("pdfinfo", {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// -layout keeps the columns of each line side by side, and "-" sends the text to standard output,
// where poppler() captures it.
QString pdfText(const QString& path) {
    return poppler("pdftotext", {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// n channels named N1, N2, ... in band 144 - 146 MHz.
RadioData channels(int n) {
    RadioIdentity identity;
    RadioData d = test::EmptyData(identity);
    for (int k = 1; k <= n; ++k)
        test::AddTestChannel(d, k, "145.00000").chName.assign("N" + QByteArray::number(k));
    return d;
}

// The words of each page of a PDF with where they stand (points from the top).
struct Word {
    QString text;
    double top;
    double bottom;
};
using PdfPage = QList<Word>;

// pdftotext -bbox prints an HTML page with one <page ...> element per page and one <word> element
// per word, each word carrying its box.
QList<PdfPage> PdfWords(const QString& path) {
    // Only yMin, yMax and the word's text are captured, as groups 1, 2 and 3. The x coordinates
    // are matched but dropped, because the tests compare vertical positions only.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="[-\d.]+" yMin="([-\d.]+)" xMax="[-\d.]+" yMax="([-\d.]+)">([^<]*)</word>)re"));
    QList<PdfPage> pages;
    // Splitting on "<page " leaves the document head in the first part, so the loop starts at
    // index 1. A failed tool run gives one empty part and therefore no pages.
    const QStringList parts =
        poppler("pdftotext", {QStringLiteral("-bbox"), path, QStringLiteral("-")})
            .split(QStringLiteral("<page "));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        PdfPage page;
        for (const QRegularExpressionMatch& m : word.globalMatch(parts[i]))
            page.push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
        pages.push_back(page);
    }
    return pages;
}

// Joining with single spaces lets the tests find phrases such as "Page 1 of 3" that span several
// word boxes.
QString PageText(const PdfPage& page) {
    QStringList words;
    for (const Word& w : page)
        words << w.text;
    return words.join(QLatin1Char(' '));
}

// The channel names (N1, N2, ...) on a page, in reading order.
QList<const Word*> NamesOn(const PdfPage& page) {
    // The pattern is anchored, so only whole words such as N7 match, and longer words that merely
    // contain N and digits do not.
    static const QRegularExpression name(QStringLiteral("^N\\d+$"));
    QList<const Word*> names;
    for (const Word& w : page)
        if (name.match(w.text).hasMatch()) names << &w;
    return names;
}

class ReportTest : public ::testing::Test {
  protected:
    // Each test gets a fresh temporary folder, and QTemporaryDir removes it when the fixture is
    // destroyed.
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // The identity takes its band index from the data's model, so the report's band line matches
    // the data. In these tests lang 1 gives English and lang 2 Chinese.
    ReportSource source(const RadioData& d, int lang = 1) const {
        RadioIdentity identity;
        identity.setBandIndex(d.model.bandCode);
        // The fixed file name and print date let the tests look for exact header and footer
        // strings.
        return ReportSource{&d, identity, QStringLiteral("club.dat"), lang, QDate(2026, 12, 13)};
    }
};

// Rows are the VFO and the channels. Every channel is listed once, in order;
// every page has its header and footer; the settings are never split
// between pages (they share the last page when they fit).
TEST_F(ReportTest, ListsEveryChannelOnceAndKeepsTheSettingsTogether) {
    // The counts run from no channels at all to 128, so the channel table ends at many different
    // points on a page.
    for (const int count : {0, 3, 25, 35, 45, 55, 80, 128}) {
        SCOPED_TRACE(count);
        const RadioData d = channels(count);
        const QString pdf = path("list.pdf");
        ASSERT_TRUE(exportReport(source(d), pdf).ok());
        const QList<PdfPage> pages = PdfWords(pdf);
        // The page count is checked three ways: by pdfinfo, by the pdftotext page split, and by
        // reportPageCount, which writes no file.
        EXPECT_EQ(pdfPages(pdf), pages.size());
        EXPECT_EQ(reportPageCount(source(d)), pages.size());
        // next is the number of the name expected next. It carries over from page to page, so a
        // name that is repeated, skipped or out of order anywhere fails the check.
        int next = 1;
        int settingsPage = -1;
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const QString text = PageText(pages[p]);
            EXPECT_TRUE(text.contains(QStringLiteral("File Name: club.dat"))) << "page " << p + 1;
            EXPECT_TRUE(
                text.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size())));
            EXPECT_TRUE(text.contains(QStringLiteral("Printed 2026-12-13"))) << "page " << p + 1;
            EXPECT_TRUE(text.contains(reportProgramName())) << "page " << p + 1;
            const QList<const Word*> names = NamesOn(pages[p]);
            for (const Word* name : names)
                EXPECT_EQ(name->text, QStringLiteral("N%1").arg(next++));
            // Column captions stand only above rows, never alone at a page's top.
            if (text.contains(QStringLiteral("RX Frequency"))) {
                // A page that shows the column captions must also show at least one channel row or
                // the VFO row beneath them.
                EXPECT_TRUE(!names.isEmpty() || text.contains(QStringLiteral("VFO"))) << p + 1;
            }
            // This keeps the last page that carries the settings caption; the settings checks
            // below look at that page.
            if (text.contains(QStringLiteral("Main Function Settings"))) settingsPage = int(p);
        }
        // After the loop, next equals count + 1 only if N1 through Ncount each appeared exactly
        // once.
        EXPECT_EQ(next, count + 1);
        ASSERT_GE(settingsPage, 0);
        // The first and the last setting on the page of their caption.
        const QString settings = PageText(pages[settingsPage]);
        EXPECT_TRUE(settings.contains(QStringLiteral("Squelch Level")));
        // Both occurrences of the phrase are required on the caption's page, so settings that run
        // onto a following page fail here.
        EXPECT_EQ(settings.count(QStringLiteral("Embedded Message")), 2);
    }
}

// The channel table fills every page down to the footer, however tall the
// paper: A4 holds more rows than Letter, and a page ends less than two rows
// above its footer (the last page of the table, and the settings, aside).
TEST_F(ReportTest, FillsThePagesOfA4AndLetter) {
    // 128 channels need at least three pages on either paper size, as asserted below.
    const RadioData d = channels(128);
    std::map<QString, int> firstPageRows;
    for (const auto& [name, size] : {std::pair{QStringLiteral("A4"), QPageSize::A4},
                                     std::pair{QStringLiteral("Letter"), QPageSize::Letter}}) {
        SCOPED_TRACE(name.toStdString());
        const QString pdf = path("full.pdf");
        ASSERT_TRUE(exportReport(source(d), pdf, QPageSize(size)).ok());
        // pdfinfo states the page size in points: 595 x 842 for A4 and 612 x 792 for Letter.
        EXPECT_TRUE(poppler("pdfinfo", {pdf})
                        .contains(size == QPageSize::A4 ? QStringLiteral("595 x 842 pts")
                                                        : QStringLiteral("612 x 792 pts")));
        const QList<PdfPage> pages = PdfWords(pdf);
        ASSERT_GE(pages.size(), 3);
        EXPECT_EQ(reportPageCount(source(d), QPageSize(size)), pages.size());
        firstPageRows[name] = int(NamesOn(pages[0]).size());
        // The final page is skipped. The loop also stops at the page holding N128 or at a page
        // with fewer than two rows, since such pages may end short.
        for (qsizetype p = 0; p + 1 < pages.size(); ++p) {
            const QList<const Word*> names = NamesOn(pages[p]);
            if (names.size() < 2 || names.last()->text == QStringLiteral("N128")) break;
            EXPECT_TRUE(PageText(pages[p]).contains(QStringLiteral("RX Frequency"))) << p + 1;
            // The row pitch is the mean distance between the tops of the names. For example, 40
            // rows whose tops run from 100 to 490 give 390 / 39 = 10 points.
            const double pitch =
                (names.last()->top - names.first()->top) / double(names.size() - 1);
            // If no "Printed" word is found, footer stays huge and the check below fails.
            double footer = 1e9;
            for (const Word& w : pages[p])
                if (w.text == QStringLiteral("Printed")) footer = w.top;
            // The gap between the last row's bottom and the footer's top must be under two
            // pitches, so no room is left for a further row.
            EXPECT_LT(footer - names.last()->bottom, 2 * pitch)
                << "page " << p + 1 << ": " << names.size() << " rows";
        }
    }
    EXPECT_GT(firstPageRows[QStringLiteral("A4")], 40);
    // A4 is taller than Letter, so its first page must hold more rows.
    EXPECT_GT(firstPageRows[QStringLiteral("A4")], firstPageRows[QStringLiteral("Letter")]);
}

TEST_F(ReportTest, ShowsTheGridColumnsAndSettingsOfRichData) {
    RadioData d = test::RichData();
    // Band code 2 must appear in the header as the 400 - 480 MHz band.
    d.model.bandCode = 2;
    const QString pdf = path("rich.pdf");
    ASSERT_TRUE(exportReport(source(d), pdf).ok());
    const QString text = pdfText(pdf);
    // With no page size given, exportReport writes A4 pages.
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
    ASSERT_TRUE(exportReport(source(d, 2), pdf).ok());
    const QString text = pdfText(pdf);
    for (const char* expected :
         {"信道列表", "接收频率", "主要功能设置", "静噪等级", "频段: 144 - 146 MHz"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // pdffonts lists the fonts the PDF uses. Either a known family name or any font name
    // containing CJK passes.
    const QString fonts = poppler("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("WenQuanYi")) ||
                fonts.contains(QStringLiteral("CJK")))
        << fonts.toStdString();
}

TEST_F(ReportTest, WritesAWebPageWithTheSameContent) {
    RadioData d = channels(2);
    // Characters that are special in HTML must reach the page as entities.
    d.channels[1].chName.assign("A<B&");
    const QString html = path("list.html");
    // A path ending in .html yields an HTML page rather than a PDF.
    ASSERT_TRUE(exportReport(source(d), html).ok());
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(page.contains(QStringLiteral("File Name: club.dat")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td align=\"center\">N1</td>")));
    EXPECT_TRUE(page.contains(QStringLiteral("A&lt;B&amp;")));
    // Four spaces separate the print line from the program name, as in the paper footer.
    EXPECT_TRUE(page.contains(QStringLiteral("Printed 2026-12-13    ") + reportProgramName()));
    // The header's gaps stay as wide as on paper when a browser shows it.
    QTextDocument shown;
    // QTextDocument collapses ordinary runs of spaces as a browser does. The header's gaps must
    // therefore be written in a form that survives rendering.
    shown.setHtml(page);
    EXPECT_TRUE(shown.toPlainText().contains(
        QStringLiteral("Model: ZEL-K7M (VM517)    Band: 144 - 146 MHz    File Name: club.dat")))
        << shown.toPlainText().left(200).toStdString();
}

TEST_F(ReportTest, LeavesNoFileWhenItCannotWrite) {
    const RadioData d = channels(2);
    // The folder "missing" does not exist, so the write must fail.
    const QString pdf = dir.filePath(QStringLiteral("missing/list.pdf"));
    EXPECT_FALSE(exportReport(source(d), pdf).ok());
    // A failed export must not leave a partial file behind.
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
