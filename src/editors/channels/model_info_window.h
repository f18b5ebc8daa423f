// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

class QComboBox;

namespace zelk7m {

struct AppState;

// "Model Information": the model and the frequency band of the data set.
// Choosing another band or model asks first and then starts a new data set
// for it; the window closes after OK or Cancel.
class FrmModelInfo : public QWidget {
    Q_OBJECT
  public:
    // Asks a question with OK and Cancel over a window; true for OK.
    using AskOkCancel = std::function<bool(QWidget* over, const QString& text)>;

    FrmModelInfo(AppState& state, AskOkCancel ask, QWidget* parent = nullptr);
    QComboBox* modelList() const { return model_; }
    QComboBox* bandList() const { return band_; }

    // OK: adopts the chosen model and band (after the question) and closes.
    void accept();
    void reject();

  signals:
    // The band or model changed: the data set must start anew for it.
    void newDataRequested();

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    void closeWindow();

    AppState& state_;
    AskOkCancel ask_;
    QComboBox* model_;
    QComboBox* band_;
};

} // namespace zelk7m
