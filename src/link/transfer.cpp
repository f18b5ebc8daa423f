// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer.h"

#include "files/workspace.h"
#include "model/text_codecs.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace zelk7m {

void AdoptReadImage(Workspace& workspace, const CloneEngine& engine, FeatureFlagArray& flags) {
    DecodeImage(engine.image(), workspace.CurData);
    CompleteFeatureFlags(flags, engine.image());
    workspace.Identity.ModelCode = TrimAtNul(engine.radio().modelCode);
    workspace.Identity.setBandIndex(engine.radio().bandCode);
    workspace.CurData.Model = ModelBlockOf(workspace.Identity);
    if (engine.testModeOn()) workspace.TestData = engine.testBytes();
    workspace.CurFileName = QStringLiteral("new.dat");
    workspace.DataModified = true;
}

void PrepareWriteImage(const Workspace& workspace, CloneEngine& engine) {
    RadioImage image;
    EncodeImage(workspace.CurData, workspace.Identity, image);
    engine.setImage(image);
    engine.setTestBytes(workspace.TestData);
}

bool HasChannelToWrite(const Workspace& workspace) {
    return workspace.CurData.ChannelCount >= 1;
}

void RunTransfer(CloneEngine& engine, const bool& ended) {
    engine.startTransfer();
    // The port's and the timer's events drive the transfer; it ends inside one
    // of them, which sets `ended`.
    while (!ended && engine.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace zelk7m
