// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/shows_working_data.h"
#include "files/settings_files.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QVBoxLayout;

namespace zelk7m {

class ChannelEditing;
struct OptionFeatures;

// "Function Setup": squelch, steps, priority and work channel, display,
// time-out timer, VOX, locks and the other option features. Every choice is
// stored into the working data at once; opening the window stores what it
// shows, so a value outside its list becomes the value of the entry shown.
class OptionFeaturesWindow : public QWidget, public ShowsWorkingData {
    Q_OBJECT
  public:
    OptionFeaturesWindow(ChannelEditing& editing, const FeatureFlagArray& featureFlags,
                   QWidget* parent = nullptr);

    // Refills the autodial memory list and reselects the stored memory.
    void reShowDtmfid();
    // Shows the data after an undo or redo, storing nothing.
    void reloadData() override;

    // A list by its place in the store (0 squelch level, 1 RX frequency step,
    // 3 priority channel, ...); nullptr for the lists this radio does not offer.
    QComboBox* list(int index) const { return index >= 0 && index < 20 ? lists_[index] : nullptr; }
    QComboBox* callResponse() const { return callResponse_; }
    QComboBox* voxList(int index) const { return voxLists_[index]; } // 0 level, 1 delay
    // 0 battery save, 1 beep, 3 alert unlocked, 4 key locked, 5 band
    // extension, 7 squelch tail, 8 reset allowed
    QCheckBox* check(int index) const { return checks_[index]; }
    // 1 VOX cancel operation, 2 VOX proceed tone
    QCheckBox* voxCheck(int index) const { return voxChecks_[index]; }

  private:
    QWidget* buildLists(const FeatureFlagArray& featureFlags);
    QWidget* buildVoxFrame();
    void buildChecks(QVBoxLayout* column);
    void connectStores();
    void showValues();
    void showChannelList(int index);
    void store(int id);
    void storeAndRecord(int id);
    OptionFeatures& options() const;

    ChannelEditing& editing_;
    QComboBox* lists_[20] = {};
    QComboBox* callResponse_ = nullptr;
    QComboBox* voxLists_[2] = {};
    QCheckBox* checks_[9] = {};
    QCheckBox* voxChecks_[3] = {};
    bool onlyShowing_ = false; // store() changes nothing
};

} // namespace zelk7m
