// Writes the sample assembly of samples/assembly in the CATIA model's stored
// form: a product of two sub-assemblies holding six parts, a drawing of two
// sheets, and the side files of the parts that came from the PDM; beside them
// a clamp from the PDM designed on the rail (a multi-model link); and, given a
// second folder, the documents the sample PDM side keeps in its store
// (samples/pdm) to deliver: a pump of two parts, with their side files, whose
// links name the folder they are delivered into as "@FILES@" (and, in "pump", the
// pump as CATIA saved it), a spacer, the next revision of the rail, and a catalog
// of two fasteners; and, given a third folder, the documents a user has put
// into the import folder to bring into the PDM, whose links name that folder
// as "@RUN@/work/import".
//
//   rq3-make-sample FOLDER [STORE [IMPORT]]
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "CATMathTransformation.h"
#include "CATModelStandIn.h"

namespace {

// A part's side file as the PDM side writes it when the part is delivered for
// work: an ordinary load (no load type), which a save takes.
std::string sideFile(const std::string& item, const std::string& dataset, const std::string& reference) {
  return "<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\n" + item + "\n<DatasetUID>\n" + dataset +
         "\n<NamedRefUID>\n" + reference + "\n";
}

CATMathTransformation at(double x, double y, double z) {
  const double m[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z};
  return CATMathTransformation(m);
}

// A frame of a rail, a crossbar and a bracket, placed as in the sample assembly.
catmodel::DocumentSpec& frameOf(catmodel::SessionBuilder& b, const std::string& partNumber,
                                catmodel::DocumentSpec& rail, catmodel::DocumentSpec& crossbar,
                                catmodel::DocumentSpec& bracket) {
  auto& frame = b.product("Frame.CATProduct").partNumber(partNumber);
  frame.instance(rail, "Rail.1").at(at(0, 0, 0));
  frame.instance(crossbar, "Crossbar.1").at(at(0, 250, 0));
  frame.instance(bracket, "Bracket.1").at(at(120, 250, 40));
  return frame;
}

// The documents of a folder whose links to one another name the folder as
// `placeholder` in place of where they were written.
void relink(const std::string& folder, const std::vector<std::string>& linking,
            const std::string& placeholder) {
  const std::string from = folder + "/";
  for (const std::string& name : linking) {
    const std::string document = folder + "/" + name;
    std::ifstream in(document, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    in.close();
    std::string text = bytes.str();
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
      text.replace(at, from.size(), placeholder);
    std::ofstream(document, std::ios::binary | std::ios::trunc) << text;
  }
}

// The documents of the PDM side's store, written into the store with their
// links to one another naming "@FILES@", the folder the PDM side delivers
// them into.
void writeStore(const std::string& store) {
  std::filesystem::create_directories(store);
  catmodel::SessionBuilder b(store);
  auto& housing =
      b.part("Housing.CATPart").partNumber("HSG-300").sideFile(sideFile("IR-HSG-A", "DS-HSG-1", "NR-HSG-1"));
  // A light shape of the housing beside its part, which the PDM side may prescribe.
  housing.root().shapeRep("Light", b.cgr("Housing_light.cgr"));
  auto& impeller =
      b.part("Impeller.CATPart").partNumber("IMP-310").sideFile(sideFile("IR-IMP-C", "DS-IMP-2", "NR-IMP-2"));
  auto& pump = b.product("Pump.CATProduct")
                   .partNumber("PMP-3000")
                   .sideFile(sideFile("IR-PMP-B", "DS-PMP-1", "NR-PMP-1"));
  pump.instance(housing, "Housing.1").at(at(0, 0, 0));
  pump.instance(impeller, "Impeller.1").at(at(0, 0, 45));
  // The pump as CATIA saved it in the PDM: each instance carries its PDM occurrence
  // in its description, and the housing shows its own shape, the one the PDM side
  // may exchange for its light shape.
  auto& saved = b.product("pump/Pump.CATProduct").partNumber("PMP-3000");
  saved.instance(housing, "Housing.1")
      .at(at(0, 0, 0))
      .description("TAVO_ID_OCC-PMP-HSG-1")
      .activeShape("Default");
  saved.instance(impeller, "Impeller.1").at(at(0, 0, 45)).description("TAVO_ID_OCC-PMP-IMP-1");
  // What replaces an instance: another part, and the next revision of the sample's rail.
  b.part("Spacer.CATPart").partNumber("SPC-130").sideFile(sideFile("IR-SPC-A", "DS-SPC-1", "NR-SPC-1"));
  b.part("Rail_B.CATPart").partNumber("RAIL-100").sideFile(sideFile("IR-RAIL-B", "DS-RAIL-2", "NR-RAIL-2"));
  // A catalog of fasteners, its chapter under the root chapter.
  auto& bolt =
      b.part("Bolt.CATPart").partNumber("BLT-400").sideFile(sideFile("IR-BLT-A", "DS-BLT-1", "NR-BLT-1"));
  auto& nut =
      b.part("Nut.CATPart").partNumber("NUT-410").sideFile(sideFile("IR-NUT-A", "DS-NUT-1", "NR-NUT-1"));
  auto& catalog = b.document("Parts.catalog").sideFile(sideFile("IR-CAT-A", "DS-CAT-1", "NR-CAT-1"));
  auto& root = catalog.chapter("Parts");
  auto& screws = catalog.chapter("Fasteners");
  root.describesChapter("Fasteners", screws);
  screws.describes("Bolt", bolt).describes("Nut", nut);
  // An assembly configuration: its fasteners are components without shapes of
  // their own, each with the identity of its document in the PDM.
  auto& config = b.product("Config.CATProduct")
                     .partNumber("CFG-5000")
                     .sideFile(sideFile("IR-CFG-A", "DS-CFG-1", "NR-CFG-1"));
  config.property("KlixAssyConfigItemRevUID", "IR-CFG-A").property("KlixAssyConfigDatasetUID", "DS-CFG-1");
  const struct {
    const char *partNumber, *name, *code;
  } configured[] = {{"BLT-400", "Bolt", "BLT"}, {"NUT-410", "Nut", "NUT"}};
  for (const auto& f : configured)
    config.root()
        .component(f.partNumber, std::string(f.name) + ".1")
        .property("KlixAssyConfigItemRevUID", std::string("IR-") + f.code + "-A")
        .property("KlixAssyConfigDatasetUID", std::string("DS-") + f.code + "-1")
        .property("KlixAssyConfigNamedRefUID", std::string("NR-") + f.code + "-1")
        .property("KlixAssyConfigFileName", std::string(f.name) + ".CATPart");
  b.build();
  relink(store,
         {"Pump.CATProduct", "pump/Pump.CATProduct", "Housing.CATPart", "Parts.catalog", "Config.CATProduct"},
         "@FILES@/");
}

// The documents to import, new to the PDM (no side files): an assembly of a
// frame of three parts, their links naming the run's import folder.
void writeImport(const std::string& folder) {
  std::filesystem::create_directories(folder);
  catmodel::SessionBuilder b(folder);
  auto& rail = b.part("Rail.CATPart").partNumber("RAIL-500");
  auto& crossbar = b.part("Crossbar.CATPart").partNumber("CROSS-510");
  auto& bracket = b.part("Bracket.CATPart").partNumber("BRK-520");
  auto& frame = frameOf(b, "FRAME-5000", rail, crossbar, bracket);
  auto& assembly = b.product("Assembly.CATProduct").partNumber("ASM-5100");
  assembly.instance(frame, "Frame.1").at(at(0, 0, 0));
  b.build();
  relink(folder, {"Assembly.CATProduct", "Frame.CATProduct"}, "@RUN@/work/import/");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::cerr << "usage: rq3-make-sample FOLDER [STORE [IMPORT]]\n";
    return 2;
  }
  const std::string folder = argv[1];
  std::filesystem::create_directories(folder);
  catmodel::SessionBuilder b(folder);

  auto& rail =
      b.part("Rail.CATPart").partNumber("RAIL-100").sideFile(sideFile("IR-RAIL-A", "DS-RAIL-1", "NR-RAIL-1"));
  auto& crossbar = b.part("Crossbar.CATPart")
                       .partNumber("CROSS-110")
                       .sideFile(sideFile("IR-CROSS-A", "DS-CROSS-1", "NR-CROSS-1"));
  auto& bracket = b.part("Bracket.CATPart").partNumber("BRK-120");  // new: not in the PDM yet
  auto& motor =
      b.part("Motor.CATPart").partNumber("MOT-200").sideFile(sideFile("IR-MOT-B", "DS-MOT-3", "NR-MOT-3"));
  auto& gear =
      b.part("Gear.CATPart").partNumber("GEAR-210").sideFile(sideFile("IR-GEAR-A", "DS-GEAR-1", "NR-GEAR-1"));
  auto& shaft = b.part("Shaft.CATPart").partNumber("SHAFT-220");  // new

  auto& frame = frameOf(b, "FRAME-1000", rail, crossbar, bracket);

  auto& drive = b.product("Drive.CATProduct").partNumber("DRIVE-2000");
  drive.instance(motor, "Motor.1").at(at(0, 0, 0));
  drive.instance(gear, "Gear.1").at(at(80, 0, 0));
  drive.instance(shaft, "Shaft.1").at(at(40, 0, 0));

  auto& assembly = b.product("Assembly.CATProduct").partNumber("ASM-0100");
  assembly.instance(frame, "Frame.1").at(at(0, 0, 0));
  assembly.instance(drive, "Drive.1").at(at(300, 125, 60));

  auto& drawing = b.document("Assembly.CATDrawing");
  drawing.sheet("Sheet.1").format("A3 ISO").orientation(1).view("Front view").shows(assembly);
  drawing.sheet("Sheet.2").format("A4 ISO").view("Drive detail").shows(drive);

  // A clamp the PDM side delivered with the rail it was designed on: its
  // multi-model link names the rail where its designer had it, and its side
  // file the rail among its linked documents.
  const std::string designed = "C:\\Designs\\Frame\\Rail.CATPart";
  auto& clamp = b.part("Clamp.CATPart")
                    .partNumber("CLP-130")
                    .sideFile(sideFile("IR-CLP-A", "DS-CLP-1", "NR-CLP-1") +
                              "<LinkedDocs>\nMML Rail.CATPart\n</LinkedDocs>\n");
  clamp.multiModelLink(rail, {"RailTop"}).link("Context", designed, {designed});

  b.open(assembly).open(drawing).build();
  std::cout << "Wrote the sample assembly to " << folder << "\n";
  if (argc >= 3) {
    writeStore(argv[2]);
    std::cout << "Wrote the PDM side's store to " << argv[2] << "\n";
  }
  if (argc == 4) {
    writeImport(argv[3]);
    std::cout << "Wrote the documents to import to " << argv[3] << "\n";
  }
  return 0;
}
