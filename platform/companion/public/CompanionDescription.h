// The companion's answer to a description file "desc.xml": it rewrites the
// file the add-in wrote, keeping its lines, its structure and each element's
// handle ("POINTER_ADDRESS"), changing values and adding tags and blocks.
// The test says what the PDM side answers; text() is the file as the
// companion leaves it, with the line ends the file came with (CR LF when the
// add-in wrote it in text mode), ready to be written as a rule's file.
//
//   companion::DescriptionAnswer answer(written);
//   answer.option("MgtHideShow", "1")
//       .value(handle, "Part_Number", "P-2")          // replaced, or added
//       .block(handle, "Auxiliaries", {"<NBElements>", "1", "</NBElements>", ...});
//   writeFile(path, answer.text());
//
// An element is found by its handle's value line; every element of that
// handle is answered alike. A tag is looked for among the children of the
// element's "Item_Info" (a block's own lines are not children); a new tag or
// block goes before "</Item_Info>". The file is taken line by line, as the
// companion takes it: nothing of it is parsed as XML.
#pragma once

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace companion {

class DescriptionAnswer {
 public:
  explicit DescriptionAnswer(const std::string& written);

  // The option's value line replaced, or the option added before "</Options>".
  DescriptionAnswer& option(const std::string& name, const std::string& value);
  // The tag's value line (the first line after its open tag) replaced, or the
  // tagged value added.
  DescriptionAnswer& value(const std::string& handle, const std::string& tag, const std::string& value);
  // The lines between the block's open and close tag lines replaced, or the
  // block added with them.
  DescriptionAnswer& block(const std::string& handle, const std::string& tag,
                           const std::vector<std::string>& lines);

  // The handles of the elements, in the file's order.
  std::vector<std::string> handles() const;
  // The value line of a tag among the children of the first element of that
  // handle ("Item_Info"); empty when it has none.
  std::string valueOf(const std::string& handle, const std::string& tag) const;
  std::string text() const;

 private:
  using Line = std::list<std::string>::iterator;
  // The children of the lines from `from` to the close line `to` (exclusive):
  // the tag's open line, or the end of the lines.
  Line child(Line from, Line to, const std::string& tag) const;
  // The lines of the element's "Item_Info" of the handle line at `at`: its
  // open line and its close line; false when the block is not closed.
  bool element(Line at, Line& begin, Line& end) const;
  // The block's close line after its open line, or the end of the lines.
  Line closeOf(Line open, const std::string& tag) const;
  void replace(Line open, const std::string& tag, const std::vector<std::string>& lines);
  void answer(const std::string& handle, const std::string& tag, const std::vector<std::string>& lines,
              bool whole);
  // The "POINTER_ADDRESS" lines of the elements of that handle, in the file's order.
  const std::vector<Line>& elementsOf(const std::string& handle) const;

  // A list: an answer inserts lines and the other lines stay where they are.
  // Mutable so that the lookups keep positions the answers may write through.
  mutable std::list<std::string> _lines;
  mutable std::unordered_map<std::string, std::vector<Line>> _index;
  mutable bool _index_stale = true;
  std::string _end;
  bool _final_end = true;
};

}  // namespace companion
