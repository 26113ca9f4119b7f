#pragma once
// The framework's own texts that the shell shows.
constexpr char kAppTitle[] = "Quorvane";
constexpr char kUntitled[] = "Untitled";
constexpr char kTitleSeparator[] = " - ";
constexpr char kIdleMessage[] = "Ready";
constexpr char kLoadingFile[] = "Loading File...";
constexpr char kFailedToCreateDoc[] = "Failed to create empty document.";
constexpr char kFailedToOpenDoc[] = "Failed to open document.";
constexpr char kFailedToSaveDoc[] = "Failed to save document.";
constexpr char kFailedInvalidPath[] =
    "%1\nCannot find this file.\nPlease verify that the correct path and file name are given.";
constexpr char kFileFilter[] = "Quorvane Files (*.wrl);;All Files (*.*)";
constexpr char kFileExtension[] = "wrl";
