// The menu screens' sprite layouts, drawn over the 3D view of their state. They only show
// what the menu steps keep (cursor, transmission, settings, course choice, replay list).
#pragma once

// The car select of the current state (time trial 4 or versus 11).
void DrawCarSelect();
void DrawMainMenu();
void DrawSavePrompt();
// The replay list: up to eight listed files from the one at replayIndex, which is lit.
void DrawReplayList();
// Drawn before the race display in the four pause states.
void DrawPauseMenu();
void DrawSettingsScreen();
// The course select of the current state (time trial 18 or versus 19).
void DrawCourseSelect();
