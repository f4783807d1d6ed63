#pragma once

// An export the user stopped before it was complete. Nothing was left under
// the chosen name; there is nothing to tell.
class ExportCancelled {};
