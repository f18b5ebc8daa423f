// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer.h"

#include "files/workspace.h"
#include "model/text_codecs.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace zelk7m {

void AdoptReadImage(Workspace& workspace, const CloneEngine& engine, FeatureFlagArray& flags) {
    DecodeImage(engine.Image, workspace.CurData);
    CompleteFeatureFlags(flags, engine.Image);
    workspace.Identity.ModelCode = TrimAtNul(engine.RadioModelCode);
    workspace.Identity.setBandIndex(engine.RadioBandCode);
    workspace.CurData.Model = ModelBlockOf(workspace.Identity);
    if (engine.TestModeOn) workspace.TestData = engine.TestData;
    workspace.CurFileName = QStringLiteral("new.dat");
    workspace.DataModified = true;
}

void PrepareWriteImage(const Workspace& workspace, CloneEngine& engine) {
    engine.Image.clear();
    EncodeImage(workspace.CurData, workspace.Identity, engine.Image);
    engine.TestData = workspace.TestData;
}

bool HasChannelToWrite(const Workspace& workspace) {
    return workspace.CurData.ChannelCount >= 1;
}

void RunTransfer(CloneEngine& engine, const bool& ended) {
    engine.StartCloneTransfer();
    // The port's and the timer's events drive the transfer; it ends inside one
    // of them, which sets `ended`.
    while (!ended && engine.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace zelk7m
