/*
 * Holds the built-in texts as a constant array of index and text pairs and hands it out as a span.
 * The indexes have gaps, so an entry is identified by its index member, not by its position: the
 * first one carries index 2.
 */
#include "app/langtext_defaults.h"

namespace {

// clang-format off
const LangTextDefault kDefaults[] = {
    {2, "Begin"},
    {3, "Step 1"},
    {4, "Step 2"},
    {5, "Step 3"},
    {6, "Step 4"},
    {7, "Step 5"},
    {8, "None Configuration Opened "},
    {9, "Use Step1 to open or create new configuration"},
    {10, "Opened Configuration of the Converter : "},
    {11, "New Configuration"},
    {12, "Open Configuration"},
    {13, "Set Communication"},
    {14, "Ping Device"},
    {15, "PROFIBUS Network"},
    {16, "PROFINET XML"},
    {17, "Update Device"},
    {18, "Information"},
    {19, "Options"},
    {20, "Close Configurator"},
    {21, "Project not valid"},
    {28, "Name project not valid"},
    {29, "Name project not valid because directory already exists"},
};
// clang-format on

}  // namespace

// The array has static storage, so the span stays valid; its length comes from the array type.
std::span<const LangTextDefault> langTextDefaults()
{
    return kDefaults;
}
