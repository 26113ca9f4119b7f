#pragma once
// Command identifiers, with the numbers of the command table.

// Program commands.
constexpr unsigned ID_OPEN_URL = 32771;
constexpr unsigned ID_HEADLIGHT = 32772;
constexpr unsigned ID_GO_HOME = 32773;
constexpr unsigned ID_PLAY_TOUR = 32774;
constexpr unsigned ID_RECORD_VIEW = 32775;
constexpr unsigned ID_SEARCH = 32777;
constexpr unsigned ID_RELOAD = 32778;
constexpr unsigned ID_HUD_DISPLAY = 32779;
constexpr unsigned ID_REMEMBER_VIEW = 32780;
constexpr unsigned ID_SHOW_LAST_VIEWPOINT = 32781;
constexpr unsigned ID_MOVE_FIGURE = 32782;
constexpr unsigned ID_VIEW_ADDRESS_BAR = 32784;
constexpr unsigned ID_LOOP_TOUR = 32786;
constexpr unsigned ID_FLY_AROUND = 32787;
constexpr unsigned ID_CALC_RAY_HIT = 32788;
constexpr unsigned ID_OPEN_TERRAIN = 32789;
constexpr unsigned ID_CAPTURE_SCREEN = 32790;
constexpr unsigned ID_VCR_RECORD = 32791;
constexpr unsigned ID_VIEW_GO_BAR = 32792;
constexpr unsigned ID_URL_COMBO = 32793;
constexpr unsigned ID_TOGGLE_ADDRESS_BAR = 32794;
constexpr unsigned ID_GO_URL = 32795;
constexpr unsigned ID_INVOKE_OPTION = 32796;
constexpr unsigned ID_BBB = 32797;
constexpr unsigned ID_ADDRESS_GO = 32798;
constexpr unsigned ID_ALPHA = 32799;
constexpr unsigned ID_VIEW_VERT_BAR = 32800;
constexpr unsigned ID_RENDER_MODE = 32801;
constexpr unsigned ID_AVATAR_MODE = 32802;
constexpr unsigned ID_POINT_LIGHT = 32803;
constexpr unsigned ID_CREATE_GROUND = 32804;
constexpr unsigned ID_CHANGE_AVATAR = 32805;
constexpr unsigned ID_CHANGE_SKY = 32806;

// Framework commands.
constexpr unsigned ID_FILE_NEW = 57600;
constexpr unsigned ID_FILE_OPEN = 57601;
constexpr unsigned ID_FILE_SAVE = 57603;
constexpr unsigned ID_FILE_SAVE_AS = 57604;
constexpr unsigned ID_FILE_PRINT = 57607;
constexpr unsigned ID_FILE_MRU_FILE1 = 57616;
constexpr unsigned ID_FILE_MRU_LAST = 57631;
constexpr unsigned ID_EDIT_COPY = 57634;
constexpr unsigned ID_EDIT_CUT = 57635;
constexpr unsigned ID_EDIT_PASTE = 57637;
constexpr unsigned ID_EDIT_UNDO = 57643;
constexpr unsigned ID_APP_ABOUT = 57664;
constexpr unsigned ID_APP_EXIT = 57665;
constexpr unsigned ID_NEXT_PANE = 57680;
constexpr unsigned ID_PREV_PANE = 57681;
constexpr unsigned ID_VIEW_TOOLBAR = 59392;
constexpr unsigned ID_VIEW_STATUS_BAR = 59393;

// Status-bar indicators and framework strings.
constexpr unsigned ID_SEPARATOR = 0;
constexpr unsigned ID_INDICATOR_CAPS = 59137;
constexpr unsigned ID_INDICATOR_NUM = 59138;
constexpr unsigned ID_INDICATOR_SCRL = 59139;
constexpr unsigned AFX_IDS_APP_TITLE = 57344;
constexpr unsigned AFX_IDS_IDLEMESSAGE = 57345;

// Child identifiers.
constexpr unsigned AFX_IDW_TOOLBAR = 59392;
constexpr unsigned AFX_IDW_STATUS_BAR = 59393;
