-- Which group role may delete rows of which table through dx_row_delete. The last grant file
-- fills it at every upgrade from the DELETE rights the grant files give; nobody else writes it.
CREATE TABLE dx_delete_right (
    table_name name NOT NULL,
    role_name name NOT NULL,
    PRIMARY KEY (table_name, role_name)
);
