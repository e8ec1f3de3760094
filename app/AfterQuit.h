#pragma once

// What the program does once its event loop has ended, by whatever route it quit: the preference
// file is written by then (app::Event_Close). Every window leaves the screen at once, and the
// picture workers stop, their decodes told to stop (DecodeStop), so that the process ends within
// moments whatever is being decoded: nothing waits for a decode that nobody wants any more.
namespace AfterQuit {

void CloseDown();

} // namespace AfterQuit
