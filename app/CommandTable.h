#pragma once
// The command table as data: string table (prompts and short names), the
// menu, the accelerators and the tool-bar layouts. The Qt shell renders it.
#include <QSize>
#include <span>
#include <string>

// The string table: a command's prompt, a line feed, then its short name.
const char* StringTableEntry(unsigned id);  // null when there is none
std::string PromptOf(unsigned id);          // empty when there is none
std::string ShortNameOf(unsigned id);

struct MenuItemSpec {
    const char* text;  // null: a separator
    unsigned id;
};

struct MenuSpec {
    const char* title;
    std::span<const MenuItemSpec> items;
};

std::span<const MenuSpec> MainMenuSpec();

struct AcceleratorSpec {
    const char* keys;  // QKeySequence text
    unsigned id;
};

std::span<const AcceleratorSpec> AcceleratorTable();

// A tool-bar resource: image size per button and the buttons in order,
// 0 standing for a separator.
struct ToolBarSpec {
    unsigned resourceId;
    QSize imageSize;
    std::span<const unsigned> buttons;
};

constexpr unsigned IDR_MAINFRAME = 128;
constexpr unsigned IDR_ADDRESSBAR = 136;
constexpr unsigned IDR_VERTBAR = 138;

const ToolBarSpec* FindToolBarSpec(unsigned resourceId);  // null when unknown

// The captions painted into the vertical bar's buttons.
const char* VertBarCaption(unsigned id);  // null for other buttons
