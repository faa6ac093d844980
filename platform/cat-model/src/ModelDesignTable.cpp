// Design tables: the sheet that reads the table file, the associations with the
// parameters they drive, the current configuration, and the design-table lines
// of the document format:
//
//   designTable <name> <source file> [<current configuration>]
//   dtParam     <table name> <association name> <column heading> <owner storage name> <parameter full name>
//
// A dtParam line belongs to the last table of that name; an empty owner is the
// table's own document. What publishes a table is a knowledge line ("table").
#include <functional>

#include "CATICkeOleSheet.h"
#include "CATICkeSheet.h"
#include "ModelImpl.h"

using namespace catmodel::impl;

namespace catmodel {
namespace impl {

namespace {

// Returns at least one cell, even for an empty line, and keeps empty cells so that column
// positions hold: a, tab, tab, b gives three cells with the middle one empty, and a trailing tab
// gives an empty last cell.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> cells;
  for (size_t start = 0;;) {
    size_t tab = line.find('\t', start);
    cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return cells;
    start = tab + 1;
  }
}

// The loop stops at the end of the text, so a final newline adds no empty line, while blank lines
// in the middle are kept. Two newlines between a and b give three lines, and an empty text gives
// none.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// First cell of a workbook file's first line; the second cell is the number of the active sheet.
// parseTableFile and tableFileText must agree on it.
const char kWorkbookHeader[] = "CATModelWorkbook";

}  // namespace

// Looks at what follows the last dot, in lower case: "Sizes.XLSX" gives "xlsx" and is a workbook.
// A path with no dot is a plain table.
bool isWorkbookPath(const CATUnicodeString& path) {
  std::string p = utf8(path);
  const size_t dot = p.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = p.substr(dot + 1);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // UTF-8 bytes can be where char is signed.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == "xls" || ext == "xlsx" || ext == "xlsm";
}

// A plain file becomes one unnamed sheet and cannot fail, even when empty. A workbook needs its
// header line and then sheet lines, each followed by its rows. Each false return happens before a
// sheet is added, so a refused file has no sheets; the sheet's constructor relies on this when it
// loads after a failed read.
bool parseTableFile(const std::string& text, bool workbook, TableFile& file) {
  file = TableFile();
  std::vector<std::string> lines = splitLines(text);
  if (!workbook) {
    file.sheets.emplace_back();
    for (const std::string& line : lines) file.sheets.back().rows.push_back(splitTabs(line));
    return true;
  }
  if (lines.empty()) return false;
  std::vector<std::string> header = splitTabs(lines[0]);
  if (header.size() != 2 || header[0] != kWorkbookHeader) return false;
  try {
    // stoi throws when the cell has no leading number or the number does not fit an int; both
    // refuse the file.
    file.active = std::stoi(header[1]);
  } catch (...) {
    return false;
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> cells = splitTabs(lines[i]);
    // A line of exactly two cells with "sheet" in the first opens a new sheet named by the second.
    // Other lines are rows of the sheet opened last, so a row before the first sheet line refuses
    // the file.
    if (cells.size() == 2 && cells[0] == "sheet") {
      file.sheets.emplace_back();
      file.sheets.back().name = cells[1];
    } else if (file.sheets.empty()) {
      return false;
    } else {
      file.sheets.back().rows.push_back(cells);
    }
  }
  return true;
}

// Writes the form that parseTableFile reads. The plain form has no place for sheet names or
// further sheets, so it takes the rows of the first sheet alone.
std::string tableFileText(const TableFile& file, bool workbook) {
  std::string out;
  auto row = [&](const std::vector<std::string>& cells) {
    // The tab goes before each cell but the first: three cells get two tabs, and splitTabs gives
    // three cells back.
    for (size_t i = 0; i < cells.size(); ++i) out += (i ? "\t" : "") + cells[i];
    out += "\n";
  };
  if (!workbook) {
    if (!file.sheets.empty())
      for (const auto& r : file.sheets.front().rows) row(r);
    return out;
  }
  out += std::string(kWorkbookHeader) + "\t" + std::to_string(file.active) + "\n";
  for (const TableFile::Sheet& s : file.sheets) {
    out += "sheet\t" + s.name + "\n";
    for (const auto& r : s.rows) row(r);
  }
  return out;
}

// Searches the published trees depth first and returns the first parameter whose full name
// matches, so the order of the walks below decides between equal names. No reference is added for
// the caller. A null document or name finds nothing.
CATModelParameter* findParameter(CATDocument* document, const CATUnicodeString& fullName) {
  if (!document || fullName.IsNull()) return nullptr;
  DocumentData& d = Access::data(document);
  CATModelParameter* found = nullptr;
  // A std::function because the lambda calls itself. The depth limit ends the walk if publishers
  // contain each other, and a hit stops the walks that would follow.
  std::function<void(CATModelPublishing*, int)> walk = [&](CATModelPublishing* p, int depth) {
    if (!p || found || depth > 64) return;
    for (const CATISpecObject_var& child : p->published()) {
      // A parameter is a leaf here: when its name does not match, the walk does not look for
      // children below it.
      if (auto* parameter = dynamic_cast<CATModelParameter*>(child.get())) {
        if (!found && parameter->Name() == fullName) found = parameter;
      } else if (auto* set = dynamic_cast<CATModelPublishing*>(child.get())) {
        walk(set, depth + 1);
      }
    }
  };
  walk(d.feature, 0);
  // Starts from the features that nothing publishes; one with a publisher is left to the walk of
  // that publisher. The main feature was walked just before.
  for (CATModelFeature* f : allFeatures(document))
    if (f != d.feature && !f->publishedBy()) walk(f, 0);
  for (CATAsmProduct* reference : d.references)
    if (ReferenceData* r = reference->ref()) {
      walk(reference, 0);
      walk(r->publisher, 0);
    }
  walk(d.analysisManager, 0);
  walk(d.drawing, 0);
  return found;
}

}  // namespace impl
}  // namespace catmodel

// ---- The sheet -------------------------------------------------------------------------

class CATModelTableSheet : public CATModelObject, public CATICkeSheet, public CATICkeOleSheet {
  CATDeclareClass;

 public:
  // The active sheet is taken from the file when it can be read, else it stays 1. The load runs in
  // both cases, so that NeedsReload has a recorded state to compare with even when the file was
  // absent.
  explicit CATModelTableSheet(CATModelDesignTable* table)
      : _table(table), _workbook(isWorkbookPath(table->path())) {
    TableFile file;
    if (read(file)) _active = file.active;
    load(file);
  }
  using CATModelObject::QueryInterface;
  // The class implements the multi-sheet interface for all tables, so it must be refused by hand
  // when the file is not a workbook. The answer follows _workbook and can change after
  // SetFilePath.
  HRESULT QueryInterface(const IID& iid, void** out) override {
    const CATMetaClass* iface = CATMetaClass::FindInterface(iid);
    if (iface && std::string(iface->GetClassName()) == "CATICkeOleSheet" && !_workbook) {
      if (out) *out = nullptr;
      return E_NOINTERFACE;
    }
    return CATModelObject::QueryInterface(iid, out);
  }

  CATBoolean IsMultiSheet() override { return _workbook ? TRUE : FALSE; }

  // Compares the file as it is now, by its whole text and whether it exists, with what load
  // recorded. Nothing is taken over, so the answer stays the same until a Reload. Say sheet 1 was
  // loaded and SetActiveSheet(2) then rewrote the header: both flags become TRUE, since the text
  // and the sheet number differ.
  CATBoolean NeedsReload(CATBoolean& fileChanged, CATBoolean& sheetChanged) override {
    fileChanged = sheetChanged = FALSE;
    if (Faulted("NeedsReload") || !_table) return FALSE;
    std::string text;
    const bool exists = readTextFile(physicalPath(_table->path()), text);
    fileChanged = exists != _loadedExists || text != _loadedText ? TRUE : FALSE;
    // A plain table has one sheet, so its number is 1 whatever _active holds.
    sheetChanged = (_workbook ? _active : 1) != _loadedSheet ? TRUE : FALSE;
    return fileChanged || sheetChanged ? TRUE : FALSE;
  }

  CATCke::Boolean Reload(int option, int flag) override {
    if (Faulted("Reload") || !_table) return CATCke::False;
    TableFile file;
    if (!read(file)) return CATCke::False;
    const int sheet = _workbook ? _active : 1;
    // Checked before load, which empties the rows first: a missing sheet or an unreadable file
    // leaves the earlier rows in use.
    if (sheet < 1 || sheet > static_cast<int>(file.sheets.size())) return CATCke::False;
    load(file);
    return CATCke::True;
  }

  // Changes the path and the kind of file but not the rows. Cells keep answering from the old file
  // until Reload, and NeedsReload compares the new file with the old text.
  HRESULT SetFilePath(const CATUnicodeString& path) override {
    HRESULT hr;
    if (Faulted("SetFilePath", hr)) return hr;
    if (!_table || !_table->document() || path.IsNull()) return E_FAIL;
    _table->setPath(path);
    _workbook = isWorkbookPath(path);
    markDirty(_table->document());
    return S_OK;
  }

  int GetActiveSheet() override { return _active; }

  // Chooses the sheet for the next Reload; the rows in use stay those of _loadedSheet until then.
  HRESULT SetActiveSheet(int sheet) override {
    HRESULT hr;
    if (Faulted("SetActiveSheet", hr)) return hr;
    if (!_table) return E_FAIL;
    if (sheet < 1) return E_INVALIDARG;
    _active = sheet;
    // The spreadsheet application saves the workbook with the sheet it activated.
    TableFile file;
    // The file is rewritten when it has this sheet and names another as active, so choosing the
    // same sheet again does not touch it.
    if (read(file) && sheet <= static_cast<int>(file.sheets.size()) && file.active != sheet) {
      file.active = sheet;
      writeTextFile(physicalPath(_table->path()), tableFileText(file, true));
    }
    return S_OK;
  }

  // The reference shows the live rows: a later load replaces their content, so do not keep cells
  // or iterators from it across a Reload.
  const std::vector<std::vector<CATUnicodeString>>& rows() const { return _rows; }
  // Callers can hold the sheet longer than its table lives. With the pointer cleared, reading,
  // reloading and changing the sheet fail instead of reaching a dead table.
  void detach() { _table = nullptr; }

 private:
  bool read(TableFile& file) {
    std::string text;
    return _table && readTextFile(physicalPath(_table->path()), text) &&
           parseTableFile(text, _workbook, file);
  }
  // Takes the active sheet of what the file holds now.
  void load(const TableFile& file) {
    const int sheet = _workbook ? _active : 1;
    _loadedExists = readTextFile(physicalPath(_table->path()), _loadedText);
    if (!_loadedExists) _loadedText.clear();
    _loadedSheet = sheet;
    _rows.clear();
    // With no such sheet the rows stay empty, and the table then has no headings and no
    // configurations.
    if (sheet < 1 || sheet > static_cast<int>(file.sheets.size())) return;
    // Sheet numbers start at 1 and the vector at 0, so sheet 2 is entry 1.
    for (const auto& r : file.sheets[static_cast<size_t>(sheet - 1)].rows) {
      _rows.emplace_back();
      for (const std::string& c : r) _rows.back().push_back(fromUtf8(c));
    }
  }

  CATModelDesignTable* _table;  // null once detached
  bool _workbook;
  // _active is the sheet asked for and _loadedSheet the one the rows came from. They differ
  // between SetActiveSheet and the next load.
  int _active = 1, _loadedSheet = 0;
  bool _loadedExists = false;
  std::string _loadedText;
  std::vector<std::vector<CATUnicodeString>> _rows;
};

CATImplementClass(CATModelTableSheet, Implementation, CATBaseUnknown, CATNull);

// ---- The design table ------------------------------------------------------------------

CATImplementClass(CATModelDesignTable, Implementation, CATBaseUnknown, DesignTable);

CATModelDesignTable::CATModelDesignTable(CATDocument* document, const CATUnicodeString& name,
                                         const CATUnicodeString& path)
    : _document(document), _name(name), _path(path), _sheet(nullptr) {
  // Made after the name and path are set, because the sheet's constructor already calls path() on
  // this table and reads the file.
  _sheet = new CATModelTableSheet(this);
}

// The sheet is detached before the table's own reference goes, since a caller of GetSheet may
// still hold it.
CATModelDesignTable::~CATModelDesignTable() {
  _sheet->detach();
  _sheet->Release();
}

// Called when the document lets its tables go. A table that a caller still holds then fails
// wherever it needs the document, and its sheet no longer reaches the file.
void CATModelDesignTable::detach() {
  _document = nullptr;
  _publishedBy = nullptr;
  _sheet->detach();
}

CATIContainer* CATModelDesignTable::GetFeatContainer() {
  CATModelContainer* c = _document ? Access::data(_document).container : nullptr;
  if (!c) return nullptr;
  c->AddRef();
  return c;
}

HRESULT CATModelDesignTable::get_Name(CATBSTR& name) {
  name = nullptr;
  HRESULT hr;
  if (Faulted("get_Name", hr)) return hr;
  name = newBSTR(_name);
  return S_OK;
}

HRESULT CATModelDesignTable::get_Parent(CATBaseDispatch*& parent) {
  parent = nullptr;
  if (!_document) return E_FAIL;
  CATIADocument* a = nullptr;
  // QueryInterface has already added the caller's reference, so there is no AddRef here.
  if (FAILED(_document->QueryInterface(IID_CATIADocument, reinterpret_cast<void**>(&a))) || !a) return E_FAIL;
  parent = a;
  return S_OK;
}

HRESULT CATModelDesignTable::get_FilePath(CATBSTR& path) {
  path = nullptr;
  HRESULT hr;
  if (Faulted("get_FilePath", hr)) return hr;
  path = newBSTR(_path);
  return S_OK;
}

HRESULT CATModelDesignTable::GetKnowledgeName(CATUnicodeString& name) {
  name = CATUnicodeString();
  HRESULT hr;
  if (Faulted("GetKnowledgeName", hr)) return hr;
  if (!_document) return E_FAIL;
  name = _name;
  return S_OK;
}

HRESULT CATModelDesignTable::GetSheet(CATICkeSheet*& sheet) {
  sheet = nullptr;
  HRESULT hr;
  if (Faulted("GetSheet", hr)) return hr;
  if (!_document) return E_FAIL;
  sheet = _sheet;
  sheet->AddRef();
  return S_OK;
}

HRESULT CATModelDesignTable::GetAssociatedParameterNames(CATListValCATUnicodeString& names) {
  HRESULT hr;
  if (Faulted("GetAssociatedParameterNames", hr)) return hr;
  if (!_document) return E_FAIL;
  // Names are appended: what the caller's list held before stays in it.
  for (const Association& a : _associations) names.Append(a.name);
  return S_OK;
}

// Looks the parameter up anew at each call and keeps no pointer, so an owner document that is
// closed or not loaded gives null instead of a stale object.
CATModelParameter* CATModelDesignTable::parameterOf(const Association& association) const {
  if (!_document) return nullptr;
  CATDocument* owner = association.owner.IsNull() ? _document : findLoaded(association.owner);
  return findParameter(owner, association.parameter);
}

CATICkeParm_var CATModelDesignTable::GetParameterFromName(const CATUnicodeString& name) {
  if (Faulted("GetParameterFromName")) return CATICkeParm_var();
  // The first association of that name decides, even when its parameter is not found; a later one
  // with the same name is not tried.
  for (const Association& a : _associations)
    if (a.name == name) {
      CATModelParameter* p = parameterOf(a);
      return CATICkeParm_var(p ? static_cast<CATICkeParm*>(p) : nullptr);
    }
  return CATICkeParm_var();
}

// Goes from the parameter to its association, and from there to the first row, where the headings
// are. With headings Name and Length and an association to Length, the match is at c = 1 and the
// result is 2. Zero means no column.
int CATModelDesignTable::GetColumnFromParameter(const CATICkeParm_var& parameter) {
  if (Faulted("GetColumnFromParameter") || !_document || !parameter) return 0;
  const auto& rows = _sheet->rows();
  for (const Association& a : _associations) {
    CATModelParameter* p = parameterOf(a);
    // Compared by implementation, because two interface pointers to one object need not be equal.
    if (!p || p->GetImpl() != parameter->GetImpl()) continue;
    if (rows.empty()) return 0;
    for (size_t c = 0; c < rows.front().size(); ++c)
      if (rows.front()[c] == a.column) return static_cast<int>(c) + 1;
    return 0;
  }
  return 0;
}

// Rows and columns count from 1, and row 1 holds the headings. Rows may differ in length, so the
// column is checked against its own row; outside the table the cell is empty.
CATUnicodeString CATModelDesignTable::GetCell(int row, int column) {
  if (Faulted("GetCell") || !_document || row < 1 || column < 1) return CATUnicodeString();
  const auto& rows = _sheet->rows();
  if (static_cast<size_t>(row) > rows.size()) return CATUnicodeString();
  const auto& cells = rows[static_cast<size_t>(row - 1)];
  if (static_cast<size_t>(column) > cells.size()) return CATUnicodeString();
  return cells[static_cast<size_t>(column - 1)];
}

int CATModelDesignTable::GetCurrentConfiguration() {
  if (Faulted("GetCurrentConfiguration")) return 0;
  return _configuration;
}

// Configuration n is row n + 1, below the headings. With four rows, 3 passes since 3 + 1 is not
// above 4, and 4 fails. The chosen row's values are then put into the associated parameters.
HRESULT CATModelDesignTable::SetCurrentConfiguration(int configuration) {
  HRESULT hr;
  if (Faulted("SetCurrentConfiguration", hr)) return hr;
  if (!_document || configuration < 1 || static_cast<size_t>(configuration) + 1 > _sheet->rows().size())
    return E_FAIL;
  _configuration = configuration;
  for (const Association& a : _associations)
    if (CATModelParameter* p = parameterOf(a)) {
      // An association whose parameter is not found, or whose heading is not in the sheet, is
      // skipped and does not make the call fail.
      const int column = GetColumnFromParameter(CATICkeParm_var(static_cast<CATICkeParm*>(p)));
      if (column > 0) p->ValuateFromString(GetCell(configuration + 1, column));
    }
  markDirty(_document);
  return S_OK;
}

HRESULT CATModelDesignTable::ManageCycles(CATBoolean manage) {
  HRESULT hr;
  if (Faulted("ManageCycles", hr)) return hr;
  if (!_document) return E_FAIL;
  record(catmodel::Event{"manageCycles", utf8(_name), "", manage ? "1" : "0", S_OK});
  return S_OK;
}

// ---- The lines ---------------------------------------------------------------------------

namespace catmodel {
namespace impl {

// Returns 1 when the line was taken, 0 when its keyword belongs to another reader and -1 with a
// reason when it is malformed. The line must have at least its keyword.
int readDesignTableLine(CATDocument* document, const std::vector<std::string>& f, std::string& reason) {
  DocumentData& d = Access::data(document);
  const std::string& key = f[0];
  const size_t n = f.size();
  auto bad = [&]() {
    reason = "bad " + key;
    return -1;
  };
  if (key == "designTable") {
    // The default must match writeDesignTableLines, which leaves the field out when the
    // configuration is 1.
    int configuration = 1;
    if (n != 3 && n != 4) return bad();
    if (n == 4) {
      try {
        configuration = std::stoi(f[3]);
      } catch (...) {
        return bad();
      }
      if (configuration < 1) return bad();
    }
    // Constructing the table reads its source file at once. The document's list keeps the first
    // reference, which Access::detach releases. The configuration is only recorded: no parameter
    // is valuated while lines are read.
    auto* table = new CATModelDesignTable(document, fromUtf8(f[1]), fromUtf8(f[2]));
    table->setConfiguration(configuration);
    d.designTables.push_back(table);
    return 1;
  }
  if (key == "dtParam") {
    if (n != 6 || f[2].empty() || f[5].empty()) return bad();
    CATModelDesignTable* table = nullptr;
    // There is no break, so the last table of that name wins.
    for (CATModelDesignTable* t : d.designTables)
      if (utf8(t->name()) == f[1]) table = t;
    if (!table) return bad();
    table->associations().push_back({fromUtf8(f[2]), fromUtf8(f[3]), fromUtf8(f[4]), fromUtf8(f[5])});
    return 1;
  }
  return 0;
}

std::string writeDesignTableLines(CATDocument* document) {
  std::string out;
  for (CATModelDesignTable* t : Access::data(document).designTables) {
    std::vector<std::string> fields{"designTable", utf8(t->name()), utf8(t->path())};
    if (t->configuration() != 1) fields.push_back(std::to_string(t->configuration()));
    out += formatLine(fields);
    // Each table's associations follow it directly, before the next table is written. This lets
    // the reader attach them correctly even when two tables have the same name.
    for (const CATModelDesignTable::Association& a : t->associations())
      out += formatLine(
          {"dtParam", utf8(t->name()), utf8(a.name), utf8(a.column), utf8(a.owner), utf8(a.parameter)});
  }
  return out;
}

}  // namespace impl
}  // namespace catmodel
