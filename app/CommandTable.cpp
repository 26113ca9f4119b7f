#include "app/CommandTable.h"

#include <algorithm>

#include "view/CommandIds.h"

namespace {

struct StringSpec {
    unsigned id;
    const char* text;
};

constexpr StringSpec kStringTable[] = {
    {AFX_IDS_APP_TITLE, "Quorvane"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_OPEN_URL, "Open a WWW url"},
    {ID_HEADLIGHT, "Headlight Toggle\nHeadlight"},
    {ID_GO_HOME, "Vexora home"},
    {ID_PLAY_TOUR, "Play ViewPoint Tour\nViewpoint Tour"},
    {ID_RECORD_VIEW, "Record Current Viewpoint\nRecord View"},
    {ID_SEARCH, "Search the Web"},
    {ID_HUD_DISPLAY, "HUD Display"},
    {ID_REMEMBER_VIEW, "Remember_View"},
    {ID_SHOW_LAST_VIEWPOINT, "Show LastViewpoint"},
    {ID_MOVE_FIGURE, "Move figure"},
    {ID_VIEW_ADDRESS_BAR, "Show or hide the address bar\nToggle Address Bar"},
    {ID_LOOP_TOUR, "Loop Viewpoint Play"},
    {ID_FLY_AROUND, "Fly Around World"},
    {ID_CALC_RAY_HIT, "Calc Ray Hit"},
    {ID_OPEN_TERRAIN, "Open Terrain"},
    {ID_CAPTURE_SCREEN, "Capture Screen"},
    {ID_VCR_RECORD, "VCR Record Toggle"},
    {ID_VIEW_GO_BAR, "Go somewhere..."},
    {ID_URL_COMBO, "&Resource"},
    {ID_TOGGLE_ADDRESS_BAR, "Show or hide the address bar\nToggle AddressBar"},
    {ID_GO_URL, "Go URL"},
    {ID_INVOKE_OPTION, "Crap"},
    {ID_BBB, "Bbb"},
    {ID_ALPHA, "Alpha"},
    {ID_VIEW_VERT_BAR, "Show or hide the vertical bar\nToggle Vertical Bar"},
    {ID_RENDER_MODE, "Set the Render Mode"},
    {ID_CREATE_GROUND, "Create Some Ground"},
    {ID_CHANGE_AVATAR, "Change Avatars"},
    {ID_CHANGE_SKY, "Change Sky"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_VIEW_TOOLBAR, "Show or hide the button bar\nToggle Button Bar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
};

constexpr char kRecentFilePrompt[] = "Open this document";

constexpr MenuItemSpec kFileMenu[] = {
    {"&New\tCtrl+N", ID_FILE_NEW},
    {"&Open...\tCtrl+O", ID_FILE_OPEN},
    {"&Open Url", ID_OPEN_URL},
    {"&Save\tCtrl+S", ID_FILE_SAVE},
    {"Save &As...", ID_FILE_SAVE_AS},
    {nullptr, 0},
    {"Recent File", ID_FILE_MRU_FILE1},
    {nullptr, 0},
    {"E&xit", ID_APP_EXIT},
};
constexpr MenuItemSpec kEditMenu[] = {
    {"&Undo\tCtrl+Z", ID_EDIT_UNDO},   {nullptr, 0},
    {"Cu&t\tCtrl+X", ID_EDIT_CUT},     {"&Copy\tCtrl+C", ID_EDIT_COPY},
    {"&Paste\tCtrl+V", ID_EDIT_PASTE},
};
constexpr MenuItemSpec kViewMenu[] = {
    {"&Buttons", ID_VIEW_TOOLBAR},
    {"Address", ID_VIEW_ADDRESS_BAR},
    {"VertBar", ID_VIEW_VERT_BAR},
    {"&Status Bar", ID_VIEW_STATUS_BAR},
    {nullptr, 0},
    {"&Headlight", ID_HEADLIGHT},
    {"Go Bar", ID_VIEW_GO_BAR},
};
constexpr MenuItemSpec kHelpMenu[] = {
    {"&About Quorvane...", ID_APP_ABOUT},
};
constexpr MenuItemSpec kGoMenu[] = {
    {"&Home", ID_GO_HOME},
    {"&Play Tour", ID_PLAY_TOUR},
};
constexpr MenuSpec kMainMenu[] = {
    {"&File", kFileMenu}, {"&Edit", kEditMenu}, {"&View", kViewMenu},
    {"&Help", kHelpMenu}, {"&Go", kGoMenu},
};

constexpr AcceleratorSpec kAccelerators[] = {
    {"Ctrl+N", ID_FILE_NEW},    {"Ctrl+O", ID_FILE_OPEN},        {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+Z", ID_EDIT_UNDO},   {"Ctrl+X", ID_EDIT_CUT},         {"Ctrl+C", ID_EDIT_COPY},
    {"Ctrl+V", ID_EDIT_PASTE},  {"Alt+Backspace", ID_EDIT_UNDO}, {"Shift+Del", ID_EDIT_CUT},
    {"Ctrl+Ins", ID_EDIT_COPY}, {"Shift+Ins", ID_EDIT_PASTE},    {"F6", ID_NEXT_PANE},
    {"Shift+F6", ID_PREV_PANE},
};

constexpr unsigned kButtonBar[] = {
    ID_VCR_RECORD,    ID_CAPTURE_SCREEN,
    ID_FILE_NEW,      ID_FILE_OPEN,
    ID_FILE_SAVE,     0,
    ID_EDIT_CUT,      ID_EDIT_COPY,
    ID_EDIT_PASTE,    0,
    ID_FILE_PRINT,    ID_APP_ABOUT,
    ID_HEADLIGHT,     ID_GO_HOME,
    ID_RELOAD,        ID_SHOW_LAST_VIEWPOINT,
    ID_PLAY_TOUR,     ID_LOOP_TOUR,
    ID_RECORD_VIEW,   ID_SEARCH,
    ID_HUD_DISPLAY,   ID_REMEMBER_VIEW,
    ID_MOVE_FIGURE,   ID_FLY_AROUND,
    ID_CALC_RAY_HIT,  ID_OPEN_TERRAIN,
    ID_INVOKE_OPTION,
};
constexpr unsigned kAddressBar[] = {ID_URL_COMBO, ID_ADDRESS_GO};
constexpr unsigned kVertBar[] = {ID_RENDER_MODE,   ID_AVATAR_MODE,   ID_POINT_LIGHT,
                                 ID_CREATE_GROUND, ID_CHANGE_AVATAR, ID_CHANGE_SKY};

const ToolBarSpec kToolBars[] = {
    {IDR_MAINFRAME, QSize(16, 15), kButtonBar},
    {IDR_ADDRESSBAR, QSize(15, 17), kAddressBar},
    {IDR_VERTBAR, QSize(90, 16), kVertBar},
};

struct CaptionSpec {
    unsigned id;
    const char* caption;
};

constexpr CaptionSpec kVertBarCaptions[] = {
    {ID_RENDER_MODE, "Render"},   {ID_AVATAR_MODE, "Avatar"},    {ID_POINT_LIGHT, "Light"},
    {ID_CREATE_GROUND, "Ground"}, {ID_CHANGE_AVATAR, "Avatars"}, {ID_CHANGE_SKY, "Sky"},
};

bool IsRecentFile(unsigned id) {
    return id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_LAST;
}

}  // namespace

const char* StringTableEntry(unsigned id) {
    if (IsRecentFile(id)) {
        return kRecentFilePrompt;
    }
    const auto* it = std::find_if(std::begin(kStringTable), std::end(kStringTable),
                                  [id](const StringSpec& s) { return s.id == id; });
    return it == std::end(kStringTable) ? nullptr : it->text;
}

std::string PromptOf(unsigned id) {
    const char* entry = StringTableEntry(id);
    if (entry == nullptr) {
        return {};
    }
    const std::string text(entry);
    return text.substr(0, text.find('\n'));
}

std::string ShortNameOf(unsigned id) {
    const char* entry = StringTableEntry(id);
    if (entry == nullptr) {
        return {};
    }
    const std::string text(entry);
    const auto lineFeed = text.find('\n');
    return lineFeed == std::string::npos ? std::string() : text.substr(lineFeed + 1);
}

std::span<const MenuSpec> MainMenuSpec() {
    return kMainMenu;
}

std::span<const AcceleratorSpec> AcceleratorTable() {
    return kAccelerators;
}

const ToolBarSpec* FindToolBarSpec(unsigned resourceId) {
    for (const ToolBarSpec& spec : kToolBars) {
        if (spec.resourceId == resourceId) {
            return &spec;
        }
    }
    return nullptr;
}

const char* VertBarCaption(unsigned id) {
    for (const CaptionSpec& spec : kVertBarCaptions) {
        if (spec.id == id) {
            return spec.caption;
        }
    }
    return nullptr;
}
