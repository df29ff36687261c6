/home/user/pv/Defaults.PVO
/home/user/pv/Roof south.PVO
/mnt/share/Clinic 12 kW.PVO
