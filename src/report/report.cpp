// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include "lang/texts.h"
#include "model/frequency.h"
#include "model/text_codecs.h"
#include "model/tone.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <vector>

namespace zelk7m {

namespace {

// The report is laid out at 96 dots per inch and scaled onto the device, so
// a page holds the same rows on a printer, in a PDF and on any screen.
constexpr double kLayoutDpi = 96.0;
// Used both to size the page body in geometryOf and to place the header and footer rules in
// paintReport; changing them moves both.
constexpr double kHeaderHeight = 30.0; // layout pixels above the body of each page
constexpr double kFooterHeight = 24.0; // and below it
constexpr int kFontPointSize = 8;

// Every data or translated text passes through here before it goes into HTML, so a channel name
// with "<" or "&" cannot break the markup.
QString h(const QString& text) {
    return text.toHtmlEscaped();
}

// Holds references only, so the ReportSource and its data must outlive the object.
class ReportText {
  public:
    // Dereferences source.data, which must not be null.
    explicit ReportText(const ReportSource& source) : s_(source), d_(*source.data) {}

    QString t(T id) const { return txtIn(id, s_.langIndex); }

    // Used for the HTML report. The painted footer draws the date and the program name as two
    // separately aligned texts instead.
    QString footerLine() const {
        return t(T::ReportPrinted).arg(s_.printDate.toString(Qt::ISODate)) +
               QStringLiteral("    ") + reportProgramName();
    }

    QString headerLine() const {
        return t(T::Model) + QStringLiteral(": ") + s_.identity.productName + QStringLiteral(" (") +
               s_.identity.modelCode + QStringLiteral(")    ") + t(T::ReportBand) +
               QStringLiteral(": ") + s_.identity.bandText + QStringLiteral("    ") +
               t(T::FileName) + QStringLiteral(": ") + s_.fileName;
    }

    // Only the used part of the list is shown. stable_sort orders the entries by channel number
    // and keeps file order for equal numbers. The VFO leads the table only when its chUsed is set.
    std::vector<const ChannelRecord*> rows() const {
        std::vector<const ChannelRecord*> list;
        for (int i = 0; i < d_.usedChannels(); ++i)
            list.push_back(&d_.channels[i]);
        std::stable_sort(list.begin(), list.end(),
                         [](auto* a, auto* b) { return a->chNo < b->chNo; });
        if (d_.vfo.chUsed != 0) list.insert(list.begin(), &d_.vfo);
        return list;
    }

    // Stored positions are turned into display values. The work and priority channels are shown
    // one-based, and the TOT step is multiplied by 15 seconds, so a tot of 4 shows "60".
    // Out-of-range step or priority values show as plain numbers, and a priority channel of 255
    // shows as none.
    QList<std::pair<QString, QString>> settings() const {
        const OptionFeatures& o = d_.options;
        auto offOn = [&](int v) { return v != 0 ? t(T::RptOn) : t(T::Off); };
        static const char* steps[] = {"5K",  "6.25K", "10K", "12.5K", "15K",
                                      "20K", "25K",   "30K", "50K"};
        const QList<T> priorities = {T::None, T::Fixd, T::Selected};
        const ScanSettings& scan = d_.scan;
        return {
            {t(T::RptSquelchLevel), QString::number(o.squelchLevel)},
            {t(T::RptRxStep), o.rxStep >= 0 && o.rxStep < 9 ? QString::fromLatin1(steps[o.rxStep])
                                                            : QString::number(o.rxStep)},
            {t(T::RptWorkMode), o.workMode == 1 ? t(T::Channel) : t(T::Frequency)},
            {t(T::RptWorkChannel), QString::number(o.workChannel + 1)},
            {t(T::RptOptPriority), QString::number(o.optPriorityChannel + 1)},
            {t(T::RptTot), o.tot == 0 ? t(T::Off) : QString::number(o.tot * 15)},
            {t(T::RptVoxLevel), o.voxLevel == 0 ? t(T::Off) : QString::number(o.voxLevel)},
            {t(T::RptBatterySave), offOn(o.batterySave)},
            {t(T::RptBeep), offOn(o.beep)},
            {t(T::RptBacklight), offOn(o.backlight)},
            {t(T::RptScanPriority), scan.scanPriority >= 0 && scan.scanPriority < 3
                                        ? t(priorities[scan.scanPriority])
                                        : QString::number(scan.scanPriority)},
            {t(T::RptScanPriorityChannel),
             scan.priorityChannel == 255 ? t(T::None) : QString::number(scan.priorityChannel)},
            {t(T::RptDecodeType),
             d_.dtmf.decodeType != 0 ? t(T::RptSelectiveCall) : t(T::RptCodeSquelch)},
            {t(T::RptMessage1), AnsiCodec::toUnicode(trimAtNul(d_.messages.message1.view()))},
            {t(T::RptMessage2), AnsiCodec::toUnicode(trimAtNul(d_.messages.message2.view()))},
        };
    }

    // The title, the channel table and the settings; a page break before
    // the settings when they do not fit on the page where the table ends.
    QString body(bool settingsOnNewPage) const {
        QString out;
        out += QStringLiteral("<h2>") + h(t(T::ReportTitle)) + QStringLiteral("</h2>\n");
        out += channelTable(rows());
        // The page break is added only on layOut's second attempt. reportHtml always passes false.
        out += QStringLiteral("<h3") +
               (settingsOnNewPage ? QStringLiteral(" style=\"page-break-before: always\"")
                                  : QString()) +
               QStringLiteral(">") + h(t(T::ReportSettings)) + QStringLiteral("</h3>\n");
        out += QStringLiteral(
            "<table class=\"settings\" cellspacing=\"0\" cellpadding=\"2\" border=\"1\">\n");
        out += QStringLiteral("<tr><th>%1</th><th>%2</th></tr>\n")
                   .arg(h(t(T::ReportSetting)), h(t(T::ReportValue)));
        for (const auto& [label, value] : settings())
            out += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n").arg(h(label), h(value));
        out += QStringLiteral("</table>\n");
        return out;
    }

    // The body and the header/footer use kFontPointSize, h2 uses 4 pt more and h3 2 pt more (8, 12
    // and 10 pt). %1 is filled in both places.
    QString style() const {
        return QStringLiteral("body { font-size: %1pt; }\n"
                              "h2 { font-size: %2pt; margin: 0 0 4px 0; }\n"
                              "h3 { font-size: %3pt; margin: 8px 0 4px 0; }\n"
                              "table { border-collapse: collapse; border-color: #808080; }\n"
                              "th { background-color: #e0e0e0; font-weight: bold; }\n"
                              "td, th { padding: 1px 4px; }\n"
                              ".header, .footer { font-size: %1pt; color: #404040; "
                              "white-space: pre-wrap; }\n")
            .arg(kFontPointSize)
            .arg(kFontPointSize + 4)
            .arg(kFontPointSize + 2);
    }

  private:
    // One table; its column captions are repeated at the top of every page.
    QString channelTable(const std::vector<const ChannelRecord*>& list) const {
        // Each cell is HTML-escaped and centered.
        QString out = QStringLiteral("<table class=\"channels\" width=\"100%\" cellspacing=\"0\" "
                                     "cellpadding=\"2\" border=\"1\">\n<thead><tr>");
        // Column widths in percent: the frequencies and the spacing texts are the widest.
        const std::pair<T, int> columns[] = {{T::ColCH, 6},           {T::ColRxFrequency, 12},
                                             {T::ColTxFrequency, 12}, {T::ColDecode, 10},
                                             {T::ColEncode, 10},      {T::ColTxPower, 8},
                                             {T::ColScanAdd, 8},      {T::ColPttId, 7},
                                             {T::ColSpacing, 15},     {T::ChannelName, 12}};
        // The widths add up to exactly 100 percent. Their order must match the cells() list.
        for (const auto& [column, width] : columns)
            out += QStringLiteral("<th width=\"%1%\">").arg(width) + h(t(column)) +
                   QStringLiteral("</th>");
        out += QStringLiteral("</tr></thead>\n");
        for (const ChannelRecord* channel : list) {
            out += QStringLiteral("<tr>");
            for (const QString& cell : cells(*channel))
                out += QStringLiteral("<td align=\"center\">") + h(cell) + QStringLiteral("</td>");
            out += QStringLiteral("</tr>\n");
        }
        return out + QStringLiteral("</table>\n");
    }

    // A value outside the list shows as its number: a txPower of 2 gives "2".
    QString pick(int value, std::initializer_list<T> texts) const {
        if (value >= 0 && value < int(texts.size())) return t(texts.begin()[value]);
        return QString::number(value);
    }
    // Code 0 shows the translated "None" rather than the list's "OFF". Codes outside the tone list
    // show as numbers.
    QString tone(int code) const {
        if (code == 0) return t(T::None);
        const QString text = toneText(code);
        return text.isEmpty() ? QString::number(code) : text;
    }

    QString pttId(int value) const {
        switch (value) {
        case 0:
            return t(T::Off);
        case 1:
            return QStringLiteral("BOT");
        case 2:
            return QStringLiteral("EOT");
        case 3:
            return t(T::Both);
        default:
            return QString::number(value);
        }
    }

    // The TX column is derived from the RX frequency, offset and duplex rather than stored. The
    // VFO row (number 0) has no name.
    QStringList cells(const ChannelRecord& ch) const {
        return {
            channelTextOf(ch.chNo),
            QString::fromLatin1(normalizeFreqText(ch.rxFreq.view())),
            QString::fromLatin1(txFreqOf(ch.rxFreq.view(), ch.offsetFreq.view(), ch.duplex)),
            tone(ch.rxTone),
            tone(ch.txTone),
            pick(ch.txPower, {T::Low, T::High}),
            pick(ch.scanAdd, {T::Del, T::Add}),
            pttId(ch.pttId),
            pick(ch.spacing, {T::Narrow, T::Wide}),
            ch.chNo == 0 ? QString() : AnsiCodec::toUnicode(trimAtNul(ch.chName.view())),
        };
    }

    const ReportSource& s_;
    const RadioData& d_;
};

// A pixel size keeps the glyphs the same size in layout pixels, whatever the device's DPI. The
// families are tried in order for Latin and Chinese text.
QFont reportFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(pixelSize);
    return font;
}

// A device of kLayoutDpi for the text layout.
QImage layoutDevice() {
    // The 1×1 image only carries the layout resolution: 96 / 0.0254 gives about 3780 dots per
    // meter.
    QImage image(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = qRound(kLayoutDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

// Where the body of each page goes, in layout pixels.
struct PageGeometry {
    double scale = 1; // device pixels per layout pixel
    double width = 0;
    double bodyHeight = 0;
};

// With a 600 dpi writer the scale is 6.25, so device sizes are divided by 6.25 to get layout
// pixels. The body is the page height less the 54 pixels of header and footer.
PageGeometry geometryOf(const QPagedPaintDevice& device) {
    PageGeometry g;
    g.scale = device.logicalDpiX() / kLayoutDpi;
    g.width = device.width() / g.scale;
    g.bodyHeight = device.height() / g.scale - kHeaderHeight - kFooterHeight;
    return g;
}

// The page of the document a point lies on.
int pageAt(double y, double pageHeight) {
    // Integer division: y = 1500 with a page height of 1000 lies on page 1 (zero-based).
    return int(y / pageHeight);
}

// The report's body laid out in pages of the page body's size: the channel
// table breaks between rows and repeats its captions (its <thead>) on every
// page; the settings move to a page of their own when they would be split.
void layOut(QTextDocument& doc, const ReportText& r, const PageGeometry& page, QImage& device) {
    // The paint device and font are set before any setHtml, so the layout is done at 96 dpi. In
    // the first pass the settings caption and table are checked: if they start and end on the same
    // page, that layout is kept. Otherwise the second pass forces a break before the caption and
    // is kept whatever it gives. A body without exactly two tables keeps the first layout.
    doc.documentLayout()->setPaintDevice(&device);
    doc.setDefaultFont(reportFont(qRound(kFontPointSize * kLayoutDpi / 72)));
    doc.setDefaultStyleSheet(r.style());
    doc.setDocumentMargin(0);
    doc.setPageSize(QSizeF(page.width, page.bodyHeight));
    for (const bool settingsOnNewPage : {false, true}) {
        doc.setHtml(r.body(settingsOnNewPage));
        const QList<QTextFrame*> tables = doc.rootFrame()->childFrames();
        if (tables.size() != 2) return;
        // The settings caption is the last text before their table.
        QTextBlock caption;
        // Walks the root frame up to the settings table and remembers the last non-empty block,
        // which is the h3 caption.
        for (auto it = doc.rootFrame()->begin(); !it.atEnd() && it.currentFrame() != tables.last();
             ++it)
            if (it.currentBlock().isValid() && !it.currentBlock().text().isEmpty())
                caption = it.currentBlock();
        QAbstractTextDocumentLayout* layout = doc.documentLayout();
        const double top = layout->blockBoundingRect(caption).top();
        // The minus 1 keeps a table that ends exactly on a page edge counted on the page it fills.
        const double bottom = layout->frameBoundingRect(tables.last()).bottom() - 1;
        if (pageAt(top, page.bodyHeight) == pageAt(bottom, page.bodyHeight)) return;
    }
}

// A PDF writer on `buffer` with the report's page size, margins and resolution.
void setUpPdfWriter(QPdfWriter& writer, const ReportSource& source, const QPageSize& pageSize) {
    // Fixed 12 mm margins and 600 dpi. reportPageCount uses the same setup, so its count matches
    // the PDF that reportPdf draws.
    writer.setPageSize(pageSize);
    writer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    writer.setResolution(600);
    writer.setCreator(reportProgramName());
    writer.setTitle(txtIn(T::ReportTitle, source.langIndex) + QStringLiteral(" - ") +
                    source.fileName);
}

} // namespace

// The version macro is a string literal joined to the name at compile time.
QString reportProgramName() {
    return QStringLiteral("zelk7m " ZELK7M_VERSION);
}

// The writer is only used to measure the page; nothing is painted, so the unopened buffer stays
// empty.
int reportPageCount(const ReportSource& source, const QPageSize& pageSize) {
    QBuffer buffer;
    QPdfWriter writer(&buffer);
    setUpPdfWriter(writer, source, pageSize);
    QImage device = layoutDevice();
    QTextDocument doc;
    layOut(doc, ReportText(source), geometryOf(writer), device);
    return doc.pageCount();
}

QByteArray reportHtml(const ReportSource& source) {
    const ReportText r(source);
    // Language index 2 is tagged Chinese; every other one is tagged English.
    const QString lang = source.langIndex == 2 ? QStringLiteral("zh-CN") : QStringLiteral("en");
    // Browsers paginate the HTML themselves: the rule against breaking inside a row replaces
    // layOut's page logic, and the settings never get a forced break.
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>%2</title>\n<style>\n%3"
                       "body { font-family: sans-serif; }\n"
                       "@media print { tr { page-break-inside: avoid; } }\n"
                       "</style>\n</head>\n<body>\n")
            .arg(lang, h(r.t(T::ReportTitle) + QStringLiteral(" - ") + source.fileName), r.style());
    html += QStringLiteral("<p class=\"header\">") + h(r.headerLine()) + QStringLiteral("</p>\n");
    html += r.body(false);
    html += QStringLiteral("<p class=\"footer\">") + h(r.footerLine()) + QStringLiteral("</p>\n");
    html += QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

// Returns the number of pages drawn, or 0 when the painter cannot start on the device.
int paintReport(const ReportSource& source, QPagedPaintDevice& device) {
    const ReportText r(source);
    const PageGeometry page = geometryOf(device);
    QImage layout = layoutDevice();
    QTextDocument doc;
    layOut(doc, r, page, layout);
    const int pages = doc.pageCount();

    QPainter painter(&device);
    if (!painter.isActive()) return 0;
    const QFont headerFont = reportFont(qRound((kFontPointSize + 1) * kLayoutDpi / 72));
    const double width = page.width;
    const double bodyHeight = page.bodyHeight;
    for (int p = 0; p < pages; ++p) {
        // The painter's first page already exists, so newPage is called only before the pages
        // after it.
        if (p > 0) device.newPage();
        painter.save();
        painter.scale(page.scale, page.scale);
        painter.setFont(headerFont);
        painter.setPen(QColor(0x40, 0x40, 0x40));
        const QRectF headerRect(0, 0, width, kHeaderHeight - 8);
        painter.drawText(headerRect, Qt::AlignLeft | Qt::AlignVCenter, r.headerLine());
        painter.drawText(headerRect, Qt::AlignRight | Qt::AlignVCenter,
                         r.t(T::ReportPage).arg(p + 1).arg(pages));
        painter.drawLine(QPointF(0, kHeaderHeight - 6), QPointF(width, kHeaderHeight - 6));
        const double footerTop = kHeaderHeight + bodyHeight;
        painter.drawLine(QPointF(0, footerTop + 6), QPointF(width, footerTop + 6));
        const QRectF footerRect(0, footerTop + 8, width, kFooterHeight - 8);
        painter.drawText(footerRect, Qt::AlignLeft | Qt::AlignVCenter,
                         r.t(T::ReportPrinted).arg(source.printDate.toString(Qt::ISODate)));
        painter.drawText(footerRect, Qt::AlignRight | Qt::AlignVCenter, reportProgramName());
        // Shifts the document so its slice for page p lands just below the header. With p = 2 and
        // a body height of 1000, document y 2000 to 3000 is drawn at y 30 to 1030.
        painter.translate(0, kHeaderHeight - p * bodyHeight);
        doc.drawContents(&painter, QRectF(0, p * bodyHeight, width, bodyHeight));
        painter.restore();
    }
    return pages;
}

// The writer lives in its own scope, so its destructor finishes the PDF before the buffer is read.
// A failed paint gives an empty result.
QByteArray reportPdf(const ReportSource& source, const QPageSize& pageSize) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        setUpPdfWriter(writer, source, pageSize);
        if (paintReport(source, writer) == 0) return {};
    }
    return buffer.data();
}

// The suffix check ignores case. Any other suffix gets the PDF report.
bool isHtmlReportPath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0;
}

// An empty report is an error, and nothing is written then. Otherwise the bytes go through
// writeFileAtomically.
FileResult exportReport(const ReportSource& source, const QString& path,
                        const QPageSize& pageSize) {
    const QByteArray bytes =
        isHtmlReportPath(path) ? reportHtml(source) : reportPdf(source, pageSize);
    if (bytes.isEmpty())
        return FileResult::fileError(QStringLiteral("the report could not be drawn"));
    return writeFileAtomically(path, bytes);
}

} // namespace zelk7m
