#pragma once
#include "app/ashgrove/options.h"

// --check-content [DIR]: every error of the content and the mods that are on, on stdout; 1 if any.
int checkContentCommand(const Options& options);

// --content-reference: the fields of every content type, as Markdown on stdout.
int contentReferenceCommand();
