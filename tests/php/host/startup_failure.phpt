--TEST--
an engine that cannot be loaded stops php at start-up with the reason
--HOST_ONLY--
the host's start-up when the engine stand-in cannot be loaded
--INI--
velmora_host.engine=/nonexistent/libvlm_engine.so
--FILE--
<?php
echo "not reached\n";
--EXPECTF--
Warning: PHP Startup: VelmoraPHP: cannot load the engine: /nonexistent/libvlm_engine.so: %s in Unknown on line 0

Fatal error: Unable to start VelmoraPHP module in Unknown on line 0
