-- The TeachingSecondary collection: one row per item. Executed on the collection's database each time its
-- search window opens; a statement ends at a line ending in ';'. @COLLECTION@ stands for the
-- collection's folder on this computer.

CREATE TABLE IF NOT EXISTS "TeachingSecondaryCollection" (Id INTEGER PRIMARY KEY, MediaType TEXT NOT NULL, Title TEXT, Creator TEXT, Subject TEXT, Path TEXT NOT NULL, FileName TEXT, Size TEXT);

INSERT OR REPLACE INTO "TeachingSecondaryCollection" VALUES (1, 'Image', 'Right triangle', 'Lumora Teacher', 'maths,geometry,triangle,pythagoras', '@COLLECTION@/Geometry/triangle.png', 'triangle.png', '256,256');
INSERT OR REPLACE INTO "TeachingSecondaryCollection" VALUES (2, 'Image', 'Cube', 'Lumora Teacher', 'maths,geometry,solid,volume', '@COLLECTION@/Geometry/cube.png', 'cube.png', '256,256');
INSERT OR REPLACE INTO "TeachingSecondaryCollection" VALUES (3, 'Image', 'Circle and radius', 'Lumora Teacher', 'maths,geometry,circle', '@COLLECTION@/Geometry/circle.png', 'circle.png', '256,256');
INSERT OR REPLACE INTO "TeachingSecondaryCollection" VALUES (4, 'Image', 'Atom', 'Lumora Teacher', 'physics,chemistry,atom', '@COLLECTION@/Science/atom.png', 'atom.png', '256,256');
INSERT OR REPLACE INTO "TeachingSecondaryCollection" VALUES (5, 'Image', 'Flask', 'Lumora Teacher', 'chemistry,laboratory', '@COLLECTION@/Science/flask.png', 'flask.png', '256,256');
INSERT OR REPLACE INTO "TeachingSecondaryCollection" VALUES (6, 'Image', 'Magnet', 'Lumora Teacher', 'physics,magnetism', '@COLLECTION@/Science/magnet.png', 'magnet.png', '256,256');
INSERT OR REPLACE INTO "TeachingSecondaryCollection" VALUES (7, 'Image', 'Ringed planet', 'Lumora Teacher', 'astronomy,space,planet', '@COLLECTION@/Science/planet.png', 'planet.png', '256,256');
