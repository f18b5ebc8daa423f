// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer.h"

#include "files/workspace.h"
#include "model/text_codecs.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace zelk7m {

void adoptReadImage(Workspace& workspace, const CloneEngine& engine, FeatureFlagArray& flags) {
    // The decode fills curData first; the model block set further down then overwrites whatever
    // model the decode left.
    decodeImage(engine.image(), workspace.curData);
    completeFeatureFlags(flags, engine.image());
    // The identity takes the radio's model and band before modelBlockOf reads it.
    workspace.identity.modelCode = trimAtNul(engine.radio().modelCode);
    workspace.identity.setBandIndex(engine.radio().bandCode);
    workspace.curData.model = modelBlockOf(workspace.identity);
    // Outside test mode, the workspace keeps its earlier test bytes.
    if (engine.testModeOn()) workspace.testData = engine.testBytes();
    workspace.curFileName = QStringLiteral("new.dat");
    workspace.dataModified = true;
}

void prepareWriteImage(const Workspace& workspace, CloneEngine& engine) {
    RadioImage image;
    // The image is built afresh from the working data and identity; the test bytes are handed over
    // even outside test mode.
    encodeImage(workspace.curData, workspace.identity, image);
    engine.setImage(image);
    engine.setTestBytes(workspace.testData);
}

bool hasChannelToWrite(const Workspace& workspace) {
    return workspace.curData.channelCount >= 1;
}

void runTransfer(CloneEngine& engine, const bool& ended) {
    engine.startTransfer();
    // The port's and the timer's events drive the transfer; it ends inside one
    // of them, which sets `ended`.
    while (!ended && engine.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace zelk7m
