#pragma once
#include <iosfwd>
#include <string_view>

// The object graph of an NRBF stream as JSON: every object once, under its id, with references as
// {"ref": id}. Written while the records are read, so neither the graph nor the text is ever held
// whole. Throws FormatError, having written nothing, when the stream is malformed.
void writeGraphJson(std::string_view stream, std::ostream& out);
