// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

class QComboBox;

namespace zelk7m {

struct AppState;

// "Model Information": the model and the frequency band of the data set.
// Choosing another band or model first offers changed data for saving, then
// asks whether to clear it, and starts a new data set for the band; the
// window closes after OK or Cancel.
class ModelInfoWindow : public QWidget {
    Q_OBJECT
  public:
    // Asks a question with OK and Cancel over a window; true for OK.
    using AskOkCancel = std::function<bool(QWidget* over, const QString& text)>;
    // Offers changed data for saving before it is replaced; false when the
    // user cancelled (the question, or the file dialog of a save).
    using MayDiscardData = std::function<bool()>;

    ModelInfoWindow(AppState& state, AskOkCancel ask, QWidget* parent = nullptr);
    QComboBox* modelList() const { return model_; }
    QComboBox* bandList() const { return band_; }
    void setMayDiscardData(MayDiscardData mayDiscard) { mayDiscard_ = std::move(mayDiscard); }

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
    MayDiscardData mayDiscard_;
    QComboBox* model_;
    QComboBox* band_;
};

} // namespace zelk7m
