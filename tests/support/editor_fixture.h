// SPDX-License-Identifier: GPL-3.0-or-later
// New data of the first band on an application state of its own, and the
// channel editing that every editor window works through, in English: the
// fixture of the tests that open one editor window alone.
#pragma once

#include "editors/channels/channel_editing.h"
#include "files/app_state.h"
#include "lang/texts.h"

#include <gtest/gtest.h>

#include <memory>

namespace zelk7m::test {

class EditorFixture : public ::testing::Test {
  protected:
    AppState state;
    std::unique_ptr<ChannelEditing> editing;

    void SetUp() override {
        setLangIndex(1);
        state.workspace.identity.setBandIndex(0);
        fillNewDataDefaults(state.workspace.curData, state.workspace.identity);
        editing = std::make_unique<ChannelEditing>(state, nullptr);
    }
    void TearDown() override { setLangIndex(1); }
};

} // namespace zelk7m::test
