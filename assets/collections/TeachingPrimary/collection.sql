-- The TeachingPrimary collection: one row per item. Executed on the collection's database each time its
-- search window opens; a statement ends at a line ending in ';'. @COLLECTION@ stands for the
-- collection's folder on this computer.

CREATE TABLE IF NOT EXISTS "TeachingPrimaryCollection" (Id INTEGER PRIMARY KEY, MediaType TEXT NOT NULL, Title TEXT, Creator TEXT, Subject TEXT, Path TEXT NOT NULL, FileName TEXT, Size TEXT);

INSERT OR REPLACE INTO "TeachingPrimaryCollection" VALUES (1, 'Image', 'Cat', 'Lumora Teacher', 'pet,animal,mammal,cat', '@COLLECTION@/Animals/cat.png', 'cat.png', '256,256');
INSERT OR REPLACE INTO "TeachingPrimaryCollection" VALUES (2, 'Image', 'Fish', 'Lumora Teacher', 'animal,water,sea,fish', '@COLLECTION@/Animals/fish.png', 'fish.png', '256,256');
INSERT OR REPLACE INTO "TeachingPrimaryCollection" VALUES (3, 'Image', 'Bird', 'Lumora Teacher', 'animal,bird,fly', '@COLLECTION@/Animals/bird.png', 'bird.png', '256,256');
INSERT OR REPLACE INTO "TeachingPrimaryCollection" VALUES (4, 'Image', 'Butterfly', 'Lumora Teacher', 'insect,animal,spring', '@COLLECTION@/Animals/butterfly.png', 'butterfly.png', '256,256');
INSERT OR REPLACE INTO "TeachingPrimaryCollection" VALUES (5, 'Image', 'Sun', 'Lumora Teacher', 'weather,sky,summer,sun', '@COLLECTION@/Nature/sun.png', 'sun.png', '256,256');
INSERT OR REPLACE INTO "TeachingPrimaryCollection" VALUES (6, 'Image', 'Apple tree', 'Lumora Teacher', 'plant,tree,fruit,autumn', '@COLLECTION@/Nature/tree.png', 'tree.png', '256,256');
INSERT OR REPLACE INTO "TeachingPrimaryCollection" VALUES (7, 'Image', 'Flower', 'Lumora Teacher', 'plant,spring,garden', '@COLLECTION@/Nature/flower.png', 'flower.png', '256,256');
INSERT OR REPLACE INTO "TeachingPrimaryCollection" VALUES (8, 'Image', 'Rain cloud', 'Lumora Teacher', 'weather,sky,rain,water', '@COLLECTION@/Nature/cloud.png', 'cloud.png', '256,256');
INSERT OR REPLACE INTO "TeachingPrimaryCollection" VALUES (9, 'Image', 'Number one', 'Lumora Teacher', 'maths,number,counting', '@COLLECTION@/Numbers/one.png', 'one.png', '256,256');
INSERT OR REPLACE INTO "TeachingPrimaryCollection" VALUES (10, 'Image', 'Number two', 'Lumora Teacher', 'maths,number,counting', '@COLLECTION@/Numbers/two.png', 'two.png', '256,256');
INSERT OR REPLACE INTO "TeachingPrimaryCollection" VALUES (11, 'Image', 'Number three', 'Lumora Teacher', 'maths,number,counting', '@COLLECTION@/Numbers/three.png', 'three.png', '256,256');
