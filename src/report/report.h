// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/data_file.h"
#include "model/band.h"
#include "model/radio_data.h"

#include <QByteArray>
#include <QDate>
#include <QPageSize>
#include <QString>

class QPagedPaintDevice;

namespace zelk7m {

// A printable channel list: a page header with model, band and file name
// and a footer with the print date and the program's name and version on
// every page, the channel table (the grid's columns and the name) and the
// main function settings, in one language.
struct ReportSource {
    const RadioData* data = nullptr;
    RadioIdentity identity;
    QString fileName;  // shown in the header
    int langIndex = 1; // 1 English, 2 Chinese
    QDate printDate = QDate::currentDate();
};

// The pages a report takes in a PDF of that page size: the channel table
// fills each page (its column captions repeated at the top), and the settings
// share the last page when they fit, else take a page of their own. Needs a
// QGuiApplication (fonts).
int reportPageCount(const ReportSource& source,
                    const QPageSize& pageSize = QPageSize(QPageSize::A4));

// "zelk7m 0.1.0": the program and version a report names in its footer.
QString reportProgramName();

// A web page of the report (UTF-8, one file).
QByteArray reportHtml(const ReportSource& source);

// Paints the report on a printer or PDF writer, a page at a time; returns
// the number of pages. Needs a QGuiApplication (fonts).
int paintReport(const ReportSource& source, QPagedPaintDevice& device);

// The report as a PDF document of that page size; empty when it could not
// be drawn.
QByteArray reportPdf(const ReportSource& source,
                     const QPageSize& pageSize = QPageSize(QPageSize::A4));

// Whether a file name asks for the web page (.html, .htm) rather than a PDF.
bool isHtmlReportPath(const QString& path);

// OUT.pdf (of the page size) or OUT.html, by the name's extension, written
// atomically.
FileResult exportReport(const ReportSource& source, const QString& path,
                        const QPageSize& pageSize = QPageSize(QPageSize::A4));

} // namespace zelk7m
