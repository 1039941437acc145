#pragma once

// Start-up helpers of the shell.
namespace StatusUtility {
// Copies the region database into the documents folder when needed. The copy arrives with
// the positioning work; until then there is nothing to copy.
void buildDBDataFile();
}  // namespace StatusUtility
