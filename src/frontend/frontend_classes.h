#pragma once
// Registers the front end's classes by name, so scene files can make them.

void registerFrontendClasses();
