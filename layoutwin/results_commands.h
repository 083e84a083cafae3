#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editing/layout_edit.h"
#include "layoutwin/edit_history.h"
#include "layoutwin/window_state.h"

class Canvas;
class CommandWindow;
class GridPictureView;
class Host;
class LayoutDocument;
class ResultsView;
struct Store;

// Done and Edit Layout: the analysis of the layout on the window's own
// picture with the window turned into the results view, and back to heads
// mode with the layout as Done found it.
class ResultsCommands {
  public:
    ResultsCommands(Store& store, Host& host, WindowState& state, Canvas& canvas, LayoutDocument& document,
                    ResultsView& results, GridPictureView& view, CommandWindow& window);

    // Done: the analysis into the results view.
    void RunAnalysis();
    // Edit Layout: from the results view back to heads mode; the layout and
    // its history are as they were before Done, and the results go.
    void EditLayout();
    // A new or opened layout: nothing to go back to.
    void ForgetLayoutBeforeResults() { beforeResults_.reset(); }

  private:
    Store& store_;
    Host& host_;
    WindowState& state_;
    Canvas& canvas_;
    LayoutDocument& document_;
    ResultsView& results_;
    GridPictureView& view_;
    CommandWindow& window_;
    // What Done found, for Edit Layout: the tool and the editing marks.
    struct BeforeResults {
        std::int16_t tool = 0;
        EditingMark mark;
    };
    std::optional<BeforeResults> beforeResults_;
};
