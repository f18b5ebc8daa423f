#include "transfer.h"

#include "files/workspace.h"
#include "model/text_codecs.h"

#include <QEventLoop>
#include <QTimer>

namespace zelk7m {

void AdoptReadImage(Workspace& workspace, const CloneEngine& engine, FeatureFlagArray& flags) {
    DecodeImage(engine.Image, workspace.CurData);
    CompleteFeatureFlags(flags, engine.Image);
    workspace.Identity.ModelCode = TrimAtNul(engine.RadioModelCode);
    workspace.Identity.setBandIndex(engine.RadioBandCode);
    workspace.CurData.Model.ModelCodeText.assign(workspace.Identity.ModelCode.left(5).toLatin1());
    workspace.CurData.Model.BandCode = qint16(workspace.Identity.bandIndex());
    if (engine.TestModeOn) workspace.TestData = engine.TestData;
    workspace.CurFileName = QStringLiteral("new.dat");
    workspace.DataModified = true;
}

void PrepareWriteImage(Workspace& workspace, CloneEngine& engine) {
    engine.Image.clear();
    EncodeImage(workspace.CurData, workspace.Identity, engine.Image);
    engine.TestData = workspace.TestData;
}

bool HasChannelToWrite(const Workspace& workspace) {
    return workspace.CurData.ChannelCount >= 1;
}

void RunTransfer(CloneEngine& engine, const bool& ended) {
    QEventLoop loop;
    QTimer poll;
    // The prompts set `ended` from inside the engine; the loop ends once it is.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (ended || !engine.isRunning()) loop.quit();
    });
    poll.start(5);
    engine.StartCloneTransfer();
    if (!ended && engine.isRunning()) loop.exec();
}

} // namespace zelk7m
