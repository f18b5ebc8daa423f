// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/data_file.h"
#include "model/band.h"
#include "model/radio_data.h"

#include <QByteArray>
#include <QPageSize>
#include <QString>

class QPagedPaintDevice;

namespace zelk7m {

// A printable channel list: a page header with model, band and file name
// on every page, the channel table (the grid's columns and the name) and
// the main function settings, in one language.
struct ReportSource {
    const RadioData* data = nullptr;
    RadioIdentity identity;
    QString fileName;  // shown in the header
    int langIndex = 1; // 1 English, 2 Chinese
};

// Channel rows (the VFO and every channel in use) on one page.
inline constexpr int ReportRowsPerPage = 40;

// The pages a report takes: the channel table in pages of ReportRowsPerPage
// rows, the settings on the last of them when they fit, else on a page of
// their own.
int ReportPageCount(const ReportSource& source);

// A web page of the report (UTF-8, one file).
QByteArray ReportHtml(const ReportSource& source);

// Paints the report on a printer or PDF writer, a page at a time; returns
// the number of pages. Needs a QGuiApplication (fonts).
int PaintReport(const ReportSource& source, QPagedPaintDevice& device);

// The report as a PDF document of that page size; empty when it could not
// be drawn.
QByteArray ReportPdf(const ReportSource& source,
                     const QPageSize& pageSize = QPageSize(QPageSize::A4));

// Whether a file name asks for the web page (.html, .htm) rather than a PDF.
bool IsHtmlReportPath(const QString& path);

// OUT.pdf (of the page size) or OUT.html, by the name's extension, written
// atomically.
FileResult ExportReport(const ReportSource& source, const QString& path,
                        const QPageSize& pageSize = QPageSize(QPageSize::A4));

} // namespace zelk7m
