//! The preparer the launcher carries: the resources, records and exports it
//! writes into a version's prepared folder.
pub const OUTPUT_VERSION: u32 = 3;
