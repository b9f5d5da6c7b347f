#pragma once

#include <QLoggingCategory>

// The program's log categories, one per area. Warnings are on; debug lines of an area are turned on
// with QT_LOGGING_RULES, e.g. "mirvale.recitation.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcApp)           // start-up, plug-ins, tasks run in the background
Q_DECLARE_LOGGING_CATEGORY(lcNavigation)    // pages, sheets and going back
Q_DECLARE_LOGGING_CATEGORY(lcReading)       // chapters, ranges, links, go-to-verse
Q_DECLARE_LOGGING_CATEGORY(lcSearch)        // the search and its index
Q_DECLARE_LOGGING_CATEGORY(lcChineseScript) // traditional and simplified Chinese
Q_DECLARE_LOGGING_CATEGORY(lcBookmarks)     // the reader's bookmarks
Q_DECLARE_LOGGING_CATEGORY(lcStudy)         // the study file: notes, highlights and their list
Q_DECLARE_LOGGING_CATEGORY(lcRecitation)    // each verse started and each failure
Q_DECLARE_LOGGING_CATEGORY(lcAudioOutput)   // the audio device and what it plays
Q_DECLARE_LOGGING_CATEGORY(lcMediaControls) // the desktop's media controls
Q_DECLARE_LOGGING_CATEGORY(lcProvisioning)  // the content file: first copy and updates
Q_DECLARE_LOGGING_CATEGORY(lcSettings)      // the settings file
Q_DECLARE_LOGGING_CATEGORY(lcLocalization)  // interface texts and Qt's own translations
Q_DECLARE_LOGGING_CATEGORY(lcFileDialog)    // the system's file dialogs
Q_DECLARE_LOGGING_CATEGORY(lcInspection)    // the test inspection socket
Q_DECLARE_LOGGING_CATEGORY(lcTiming)        // start-up time stamps (debug only)
