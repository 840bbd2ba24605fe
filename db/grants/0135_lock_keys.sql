-- The lock keys are the procedures' own: no user reads the key texts or makes a key.
GRANT SELECT, INSERT ON dx_lock_name TO dx_owner;
