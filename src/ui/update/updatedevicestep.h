#pragma once
// "Update Device": compile the open configuration into its bank files, then
// open the update dialog of the converter type. A failed compile shows its
// error and opens nothing.

struct StepContext;

void updateDevice(StepContext& ctx);
