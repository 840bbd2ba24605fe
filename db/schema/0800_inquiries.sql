-- The racks of returned stock of a book. The archive of deleted books takes every column of the
-- book in table order, so it gets the same columns in the same place.
ALTER TABLE dx_good_mst
    ADD COLUMN bkeep_loc1 varchar(20),
    ADD COLUMN bkeep_loc2 varchar(20),
    ADD COLUMN bkeep_loc3 varchar(20),
    ADD COLUMN bkeep_loc4 varchar(20),
    ADD COLUMN bkeep_loc5 varchar(20);
ALTER TABLE dx_good_mst_save
    ADD COLUMN bkeep_loc1 varchar(20),
    ADD COLUMN bkeep_loc2 varchar(20),
    ADD COLUMN bkeep_loc3 varchar(20),
    ADD COLUMN bkeep_loc4 varchar(20),
    ADD COLUMN bkeep_loc5 varchar(20);
